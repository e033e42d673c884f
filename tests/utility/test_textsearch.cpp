// FindLinesInFile against the plain loop over the text reader, on files of
// every encoding class, with line ends, characters and the text cut by the
// search's buffer boundaries, and with locale-dependent lowering.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <random>

#include "platform/rtl/sysutils.h"
#include "utility/textfileencoding.h"
#include "utility/textsearch.h"

namespace {
using Hits = std::vector<std::pair<String, int32>>;

// Bytes of a literal, zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

enum class Form { Utf8, Utf8Bom, Utf16Le, Utf16Be, Ansi };

QByteArray encode(const String &text, Form form)
{
    switch (form) {
    case Form::Utf8:
        return text.toUtf8();
    case Form::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Form::Utf16Le:
    case Form::Utf16Be: {
        const TEncoding *encoding = form == Form::Utf16Le ? TEncoding::Unicode() : TEncoding::BigEndianUnicode();
        TBytes bytes = encoding->GetPreamble();
        const TBytes body = encoding->GetBytes(text);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    case Form::Ansi:
        break;
    }
    const TBytes bytes = TEncoding::ANSI()->GetBytes(text);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The line as the search keeps it.
String kept(const String &line)
{
    if (line.size() <= MaxKeptLineLength)
        return line;
    const bool pair = line[MaxKeptLineLength - 1].isHighSurrogate() && line[MaxKeptLineLength].isLowSurrogate();
    const qsizetype length = pair ? MaxKeptLineLength - 1 : MaxKeptLineLength;
    return line.left(length) + QChar(CutLineMark);
}

// The plain loop: the reader with a buffer of 1024, line by line.
Hits plainLoop(const String &path, const String &text, bool caseSensitive, int32 maxLines)
{
    Hits hits;
    const auto reader = OpenTextReader(path, 1024);
    const String needle = caseSensitive ? text : AnsiLowerCase(text);
    for (int32 number = 1; !reader->EndOfStream(); ++number) {
        const String line = reader->ReadLine();
        if ((caseSensitive ? line : AnsiLowerCase(line)).contains(needle)) {
            hits.emplace_back(kept(line), number);
            if (int32(hits.size()) == maxLines)
                break;
        }
    }
    return hits;
}

Hits search(const String &path, const String &text, bool caseSensitive, int32 maxLines, int32 expectedResult = 0)
{
    TKxStringIntList lines;
    EXPECT_EQ(FindLinesInFile(path, text, caseSensitive, maxLines, lines), expectedResult) << path.toStdString();
    Hits hits;
    for (int32 i = 0; i < lines.Count(); ++i)
        hits.emplace_back(lines.GetText(i), lines.GetNumber(i));
    return hits;
}

std::string describe(const Hits &hits)
{
    std::string out;
    for (const auto &[text, number] : hits)
        out += std::to_string(number) + ": " + text.left(60).toStdString() + "\n";
    return out;
}

class TextSearchTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(FLocale); }

    String write(const QByteArray &content)
    {
        const String path = FDir.filePath(QString::number(++FCount));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    void expectSameAsPlainLoop(const String &path, const String &text, bool caseSensitive, int32 maxLines = 1000000)
    {
        const Hits expected = plainLoop(path, text, caseSensitive, maxLines);
        const Hits found = search(path, text, caseSensitive, maxLines);
        EXPECT_EQ(found, expected) << "text '" << text.toStdString() << "' case " << caseSensitive << " in "
                                   << path.toStdString() << "\nexpected\n"
                                   << describe(expected) << "found\n"
                                   << describe(found);
    }

    QLocale FLocale;
    QTemporaryDir FDir;
    int FCount = 0;
};

const String Texts[] = {
    "needle", "NEEDLE", "e", "straße", "ss", "\u03C3", "\u03C2", "i", "\u0131", "I", "\u0130", "key", "\u20AC",
    "\U0001F600", "?", "\uFFFD", "\u00E9", "absent text", " ",
};

// Lines of words from a palette that holds the texts above in several
// cases, with every kind of line end, empty lines and a few long lines.
String randomDocument(unsigned seed, qsizetype size)
{
    static const String words[] = {
        "needle", "NEEDLE", "Needle", "haystack", "straße", "STRASSE", "STRA\u1E9EE", "\u03A3\u039F\u03A6\u039F\u03A3",
        "\u03C3\u03BF\u03C6\u03BF\u03C2", "\u0130stanbul", "ISTANBUL", "\u0131i", "\u212Aey", "KEY", "caf\u00E9",
        "\u20AC5", "\U0001F600", "?", "\t", "x", "I\u0307", "int main(void)", "{", "}",
    };
    static const char *const ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
    std::mt19937 random(seed);
    String text;
    while (text.size() < size) {
        const unsigned kind = random() % 100;
        const int count = kind < 2 ? 2000 : int(random() % 12);
        for (int i = 0; i < count; ++i)
            text += words[random() % std::size(words)] + (random() % 3 ? " " : "");
        if (kind != 99) // now and then two lines run together
            text += ends[random() % std::size(ends)];
    }
    return text;
}

TEST_F(TextSearchTest, GivesThePlainLoopsLinesInEveryEncoding)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const String document = randomDocument(seed, 150000 + 70000 * seed);
        for (Form form : {Form::Utf8, Form::Utf8Bom, Form::Utf16Le, Form::Utf16Be, Form::Ansi}) {
            const String path = write(encode(document, form));
            for (const String &text : Texts)
                for (bool caseSensitive : {true, false})
                    expectSameAsPlainLoop(path, text, caseSensitive);
        }
    }
}

TEST_F(TextSearchTest, StopsAtTheLimit)
{
    const String path = write(encode(randomDocument(7, 300000), Form::Utf8));
    for (int32 limit : {1, 3, 50})
        for (bool caseSensitive : {true, false})
            expectSameAsPlainLoop(path, "needle", caseSensitive, limit);
    // Lines 2, 5, 9 and 12 hold the text: a limit of 3 keeps 2, 5 and 9.
    const String small = write("a\nab\nc\nd\nab\nf\ng\nh\nab\nj\nk\nab\n");
    EXPECT_EQ(search(small, "b", true, 3), (Hits{{"ab", 2}, {"ab", 5}, {"ab", 9}}));
    EXPECT_EQ(search(small, "b", true, 0), (Hits{{"ab", 2}}));
}

// Line ends, characters and the text placed across the first read (128 KiB)
// and the buffer (256 KiB), in files that read as ASCII and as UTF-8.
TEST_F(TextSearchTest, HandlesWhatBufferBoundariesCut)
{
    const QByteArray pieces[] = {"\r\n", "\r", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "needle", "NeEdLe", "\xE2\x82"};
    for (const QByteArray &start : {QByteArray("ascii\n"), QByteArray("caf\xC3\xA9\n")})
        for (qsizetype boundary : {qsizetype(131072), qsizetype(262144)})
            for (qsizetype delta : {-4, -2, -1, 0, 1})
                for (const QByteArray &piece : pieces) {
                    QByteArray content = start;
                    while (content.size() < boundary + delta)
                        content += content.size() % 97 == 0 ? '\n' : 'a';
                    content += piece + "needle after\r";
                    const String path = write(content);
                    for (bool caseSensitive : {true, false})
                        for (const String text : {"needle", "\u00E9", "\uFFFD"})
                            expectSameAsPlainLoop(path, text, caseSensitive);
                }
}

TEST_F(TextSearchTest, LowersAsTheUsersLocaleDoes)
{
    const String lines = "STRASSE\nstra\u00DFe\nSTRA\u1E9EE\n\u039F\u0394\u039F\u03A3 \u039F\u0394\u039F\u03A3\n"
                         "D\u0130YARBAKIR\ndiyarbak\u0131r\nDIYARBAKIR\n\u212Aelvin\nI\u0307x\n";
    const String texts[] = {"i", "I", "\u0131", "\u0130", "diyarbakir", "diyarbak\u0131r", "\u00DF", "ss",
                            "\u03C2", "\u03C3 ", "kelvin", "ix", "i\u0307"};
    for (const char *locale : {"en_US", "tr_TR", "az_AZ", "de_DE", "el_GR", "lt_LT"}) {
        QLocale::setDefault(QLocale(locale));
        for (Form form : {Form::Utf8, Form::Utf16Le})
            for (const String &text : texts)
                expectSameAsPlainLoop(write(encode(lines, form)), text, false);
    }
    const String path = write(encode(lines, Form::Utf8));
    QLocale::setDefault(QLocale("tr_TR"));
    // In Turkish I lowers to dotless i and the dotted capital to i.
    EXPECT_TRUE(search(path, "diyarbakir", false, 10).empty());
    EXPECT_EQ(search(path, "diyarbak\u0131r", false, 10), (Hits{{"D\u0130YARBAKIR", 5}, {"diyarbak\u0131r", 6}}));
    EXPECT_EQ(search(path, "d\u0131yarbak\u0131r", false, 10), (Hits{{"DIYARBAKIR", 7}}));
    QLocale::setDefault(QLocale("en_US"));
    EXPECT_EQ(search(path, "diyarbakir", false, 10), (Hits{{"DIYARBAKIR", 7}}));
    EXPECT_EQ(search(path, "kelvin", false, 10), (Hits{{"\u212Aelvin", 8}}));
}

TEST_F(TextSearchTest, KeepsTheClassesRulesForMarksAndBrokenBytes)
{
    const QByteArray contents[] = {
        "",
        "\n",
        "\r",
        "needle",
        "needle\r",
        "\xEF\xBB\xBFneedle\xEF\xBB\xBF\n",
        bytes("\xFF\xFEn\0e\0e\0d\0l\0e\0\r\0\n\0x"),
        bytes("\xFE\xFF\0n\0e\0e\0d\0l\0e\0\r\xD8"),
        bytes("n\0eedle\nneedle"),
        QByteArray(5000, 'a') + "\nne\xE9" "dle \xE9 needle?\n\xC3",
        QByteArray(5000, 'a') + "\nab\xE9z\n", // read as ASCII: the byte E9 is "?"
        "caf\xC3\xA9\nne\xE2\x82\nneedle\xF0\x9F\n\xED\xA0\x80needle\xC0\x80",
        "\xE9t\xE9 needle\n\x80 NEEDLE\r\n",
    };
    for (const QByteArray &content : contents) {
        const String path = write(content);
        for (const String text : {"needle", "NEEDLE", "?", "\uFFFD", "\uFEFF", "\u00E9", "\u20AC", "a", ""})
            for (bool caseSensitive : {true, false})
                expectSameAsPlainLoop(path, text, caseSensitive);
    }
}

TEST_F(TextSearchTest, CutsLongLinesAndMarksTheCut)
{
    const String longLine = String(MaxKeptLineLength + 10, u'a') + "needle";
    const String pair = String(MaxKeptLineLength - 1, u'b') + "\U0001F600 needle";
    const String path = write(encode(longLine + "\n" + pair + "\nneedle\n", Form::Utf8Bom));
    const Hits hits = search(path, "needle", true, 10);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].first, String(MaxKeptLineLength, u'a') + QChar(CutLineMark));
    EXPECT_EQ(hits[1].first, String(MaxKeptLineLength - 1, u'b') + QChar(CutLineMark));
    EXPECT_EQ(hits[2], (std::pair<String, int32>("needle", 3)));
}

// Lines longer than the buffer are matched piece by piece, also where the
// text stands across two pieces.
TEST_F(TextSearchTest, FindsTheTextInLinesLongerThanTheBuffer)
{
    for (qsizetype at : {qsizetype(10), qsizetype(262144 - 3), qsizetype(524288 - 1), qsizetype(700000)}) {
        String line = String(800000, u'x');
        line.replace(at, 6, "NEEDLE");
        for (Form form : {Form::Utf8, Form::Utf16Le}) {
            const String path = write(encode("first\n" + line + "\r\nlast NEEDLE", form));
            for (bool caseSensitive : {true, false})
                for (const String text : {"NEEDLE", "needle", "xN", "Ex"})
                    expectSameAsPlainLoop(path, text, caseSensitive);
        }
    }
}

TEST_F(TextSearchTest, FindsNothingForATextWithALineBreak)
{
    const String path = write("a\r\nb\n");
    EXPECT_TRUE(search(path, "a\r\nb", true, 10).empty());
    EXPECT_TRUE(search(path, "a\n", false, 10).empty());
}
} // namespace
