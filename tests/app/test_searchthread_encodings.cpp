// The text search reads every encoding class of the text reader.
#include <QStringEncoder>

#include "test_searchthread_support.h"

using namespace searchtest;

namespace {
QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // The byte order mark is what tells the two byte orders apart when the file is read.
    QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
    return encode(text);
}

struct TEncodedFile {
    const char *name;
    QByteArray bytes;
    String secondLine; // as the search reads it
    bool accented;     // holds "Café"
};

// Stands before Files, whose initialisers use it: objects in one source file are initialised in
// the order of their definitions.
const QString Text = QString::fromUtf8("first\nCafé needle\n");

// The binary entry gives its length of 16 because it contains a zero byte, where a plain string
// would end. That zero must not end the search of the file, and the byte FF is read as "?".
const TEncodedFile Files[] = {
    {"bom8.txt", "\xEF\xBB\xBF" + Text.toUtf8(), QString::fromUtf8("Café needle"), true},
    {"utf8.txt", Text.toUtf8(), QString::fromUtf8("Café needle"), true},
    {"le16.txt", Utf16(QString::fromUtf8("first\r\nCafé needle\r\n"), QStringConverter::Utf16LE),
     QString::fromUtf8("Café needle"), true},
    {"be16.txt", Utf16(QString::fromUtf8("first\r\nCafé needle\r\n"), QStringConverter::Utf16BE),
     QString::fromUtf8("Café needle"), true},
    {"ansi.txt", QByteArray("first\nCaf\xE9 needle\n"), QString::fromUtf8("Café needle"), true},
    {"ascii.txt", QByteArray("first\nplain needle\n"), "plain needle", false},
    {"binary.bin", QByteArray("fi\0rst\nneedle\x01\xFF\n", 16), QString("needle\x01") + "?", false},
};
} // namespace

TEST(SearchThreadEncodings, EveryEncodingClassIsSearchedLineByLine)
{
    TTree tree;
    for (const TEncodedFile &f : Files)
        tree.File(f.name, f.bytes);
    TSearchWindow w;
    Search(w, {.Paths = {tree.Root}, .Text = "needle"});
    ASSERT_EQ(w.Rows(), int32(std::size(Files)));
    for (const TEncodedFile &f : Files) {
        SCOPED_TRACE(f.name);
        const int32 row = w.RowOf(f.name);
        ASSERT_GE(row, 0);
        const TKxStringIntList &lines = *w.Hit(row)->Lines;
        ASSERT_EQ(lines.Count(), 1);
        EXPECT_EQ(lines.GetText(0), f.secondLine);
        EXPECT_EQ(lines.GetNumber(0), 2);
    }
}

TEST(SearchThreadEncodings, CaseIsIgnoredBeyondAsciiInEveryEncoding)
{
    TTree tree;
    for (const TEncodedFile &f : Files)
        tree.File(f.name, f.bytes);
    for (const bool caseSensitive : {false, true}) {
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Text = QString::fromUtf8("CAFÉ NEEDLE"), .CaseSensitive = caseSensitive});
        int32 accented = 0;
        for (const TEncodedFile &f : Files) {
            // Adds 1 for each accented file. Five of the seven hold "Café", so ignoring case gives
            // 5 rows and respecting it gives none.
            accented += f.accented;
            EXPECT_EQ(w.RowOf(f.name) >= 0, f.accented && !caseSensitive) << f.name;
        }
        EXPECT_EQ(w.Rows(), caseSensitive ? 0 : accented);
    }
}
