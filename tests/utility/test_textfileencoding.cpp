/*
 * Checks how text files are classified and opened, along with small name, mask and character
 * helpers. The fixture writes exact bytes to numbered files in a temporary folder; the tests pass
 * those paths to the detector, the reader and the UTF-8 probe. The detector looks for a byte order
 * mark first and otherwise judges the first 4096 bytes, and the reader is expected to choose its
 * encoding to match. The tests without the fixture work on values in memory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "utility/textfileencoding.h"

namespace {
// Takes plain numbers, so rows can hold zero bytes and values above 0x7F that a string literal
// would cut short or make hard to read.
QByteArray raw(std::initializer_list<unsigned> list)
{
    QByteArray out;
    for (unsigned b : list)
        out += char(b);
    return out;
}

// Filler that places the bytes under test at a chosen offset, mostly around the 4096-byte limit.
QByteArray ascii(int count)
{
    return QByteArray(count, 'a');
}

class TextFileTest : public ::testing::Test {
protected:
    // The counter gives each call its own file, so earlier paths stay usable. The local QFile
    // closes on return, which flushes the bytes before a routine opens the path.
    String write(const QByteArray &content)
    {
        const String path = FDir.filePath(QString::number(++FCount));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir FDir;
    int FCount = 0;
};

TEST_F(TextFileTest, DetectsTheEncodingFromTheMarkOrTheSample)
{
    // A mark settles the answer even when a zero byte follows. Without one, a zero anywhere in the
    // sample means teBinary, also after a stray 0xE9. With 4095 filler bytes, 0xC3 is byte 4096
    // and its partner falls outside the sample, so the text counts as teAnsi; with 4094 the pair
    // fits and gives teUtf8. The lead bytes C0 and F5 are turned down, but E0 80 80 and ED A0 80
    // pass because only the form of the following bytes is checked.
    const std::pair<QByteArray, TTextFileEncoding> cases[] = {
        {"", teAscii},
        {"A", teAscii},
        {"plain text\r\n", teAscii},
        {raw({0xEF, 0xBB, 0xBF}), teUtf8Bom},
        {raw({0xEF, 0xBB, 0xBF, 0x00, 0xFF}), teUtf8Bom},
        {raw({0xFF, 0xFE}), teUtf16LeBom},
        {raw({0xFF, 0xFE, 0x00, 0x00}), teUtf16LeBom},
        {raw({0xFE, 0xFF, 0x41}), teUtf16BeBom},
        {raw({0x00}), teBinary},
        {raw({'A', 0, 'B', 0}), teBinary}, // UTF-16 without a mark
        {raw({0xE9}), teAnsi},
        {raw({0xC3, 0xA9}), teUtf8},
        {raw({0xC3, 0x41, 0xA9}), teAnsi},
        {raw({0xC3, 0xA9, 0x41}), teUtf8},
        {raw({'a', 0x80}), teAnsi},
        {raw({0xC0, 0x80}), teAnsi},
        {raw({0xF5, 0x80, 0x80, 0x80}), teAnsi},
        {raw({0xE0, 0x80, 0x80}), teUtf8}, // second bytes are not inspected
        {raw({0xED, 0xA0, 0x80}), teUtf8},
        {raw({0xF0, 0x9F, 0x98, 0x80}), teUtf8},
        {ascii(4094) + raw({0xC3, 0xA9}), teUtf8},
        {ascii(4095) + raw({0xC3, 0xA9}), teAnsi}, // the sample ends inside the sequence
        {ascii(4095) + raw({0xE9}), teAnsi},
        {ascii(4096) + raw({0x00}), teAscii}, // nothing after byte 4096 counts
        {ascii(4096) + raw({0xE9}), teAscii},
        {ascii(100) + raw({0xE9}) + ascii(100) + raw({0x00}), teBinary},
    };
    // Only the first eight bytes go into the message, since some rows are over 4000 bytes long.
    for (const auto &[content, expected] : cases)
        EXPECT_EQ(DetectTextFileEncoding(write(content)), expected) << content.left(8).toHex().constData();
    EXPECT_EQ(DetectTextFileEncoding(FDir.filePath("missing")), teUnreadable);
}

TEST_F(TextFileTest, DetectsFilesWhoseNamesAreNotUtf8)
{
    const QByteArray rawPath = FDir.path().toUtf8() + "/\xE9t\xE9.txt";
    // The lone E9 bytes are not valid UTF-8, so the conversion must keep them in a form that leads
    // back to the same file.
    const String name = FileNameFromBytes(rawPath);
    {
        // fopen takes the raw bytes as the name, so the file is created without relying on the
        // conversion under test.
        std::FILE *out = std::fopen(rawPath.constData(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("\xC3\xA9", out);
        std::fclose(out);
    }
    EXPECT_EQ(DetectTextFileEncoding(name), teUtf8);
    EXPECT_EQ(OpenTextReader(name, 1024)->ReadLine(), QStringLiteral("\u00e9"));
}

TEST_F(TextFileTest, OpensTheReaderInTheDetectedEncoding)
{
    const String eAcute = QStringLiteral("\u00e9");
    // The marks do not show up in the first line, and a lone CR, a lone LF or both together end
    // it. The last row is detected as binary and read as ASCII: the zero stays in the line and
    // 0xE9 becomes a question mark.
    const struct {
        QByteArray content;
        const TEncoding *encoding;
        String firstLine;
    } cases[] = {
        {raw({0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\r', '\n'}), TEncoding::UTF8(), eAcute},
        {raw({0xC3, 0xA9, '\n', 'x'}), TEncoding::UTF8(), eAcute},
        {raw({0xFF, 0xFE, 0xE9, 0x00, '\r', 0x00}), TEncoding::Unicode(), eAcute},
        {raw({0xFE, 0xFF, 0x00, 0xE9}), TEncoding::BigEndianUnicode(), eAcute},
        {raw({0xE9, '\r', '\n'}), TEncoding::ANSI(), eAcute},
        {"abc\ndef", TEncoding::ASCII(), "abc"},
        {raw({'a', 0x00, 0xE9}), TEncoding::ASCII(), QStringLiteral("a\u0000?")},
    };
    for (const auto &c : cases) {
        const auto reader = OpenTextReader(write(c.content), 1024);
        // Encodings are compared by pointer, so the reader must hold the shared instance and not a
        // copy.
        EXPECT_EQ(reader->CurrentEncoding(), c.encoding);
        EXPECT_EQ(reader->ReadLine(), c.firstLine);
    }
    // Detection answers teUnreadable for a missing file, but opening a reader on one throws.
    EXPECT_THROW(OpenTextReader(FDir.filePath("missing"), 1024), EFOpenError);
}

TEST_F(TextFileTest, ProbeUtf8FileAnswersFourWays)
{
    // 3 is an empty file, 2 acceptable UTF-8 with plain ASCII included, 1 bytes that do not fit,
    // and 0 a zero byte or a file that cannot be opened. The rules differ from detection: C0 80 is
    // accepted here, and a zero byte after the mark gives 0 although detection reports teUtf8Bom.
    // A zero after byte 4096 is again not seen.
    const std::pair<QByteArray, int32> cases[] = {
        {"", 3},
        {"plain", 2},
        {raw({0xC3, 0xA9}), 2},
        {raw({0xC0, 0x80}), 2},
        {raw({0xEF, 0xBB, 0xBF, 0xFF}), 2},
        {raw({0xE9}), 1},
        {raw({0xEF, 0xBB, 0xBF, 0x00}), 0},
        {ascii(4096) + raw({0x00}), 2},
    };
    for (const auto &[content, expected] : cases)
        EXPECT_EQ(ProbeUtf8File(write(content)), expected) << content.toHex().constData();
    EXPECT_EQ(ProbeUtf8File(FDir.filePath("missing")), 0);
}

TEST_F(TextFileTest, ProbesTakeWhatIsNoFileAsUnopened)
{
    const String folder = FDir.filePath("folder");
    const String pipe = FDir.filePath("pipe");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Opening a pipe for reading normally waits for a writer, so a routine that opened it before
    // checking its kind could hang this test.
    ASSERT_EQ(mkfifo(FileNameToBytes(pipe).constData(), 0600), 0);
    for (const String &path : {FDir.filePath("missing"), folder, pipe}) {
        EXPECT_EQ(DetectTextFileEncoding(path), teUnreadable) << path.toStdString();
        EXPECT_EQ(ProbeUtf8File(path), 0) << path.toStdString();
    }
}

TEST(TextFileRoutines, IsValidUtf8BytesChecksStructureOnly)
{
    // Lead bytes up to F7 are accepted with the right number of following bytes, even where the
    // code is overlong or out of range. A lone following byte, a sequence cut short and the lead
    // F8 fail; no bytes at all are valid.
    const std::pair<TBytes, bool> cases[] = {
        {{}, true},
        {{'a'}, true},
        {{0xC0, 0x80}, true},
        {{0xF7, 0xBF, 0xBF, 0xBF}, true},
        {{0xE2, 0x82, 0xAC}, true},
        {{0xF8, 0x80, 0x80, 0x80}, false},
        {{0x80}, false},
        {{0xC3, 'A'}, false},
        {{0xC3}, false},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(IsValidUtf8Bytes(bytes), expected);
}

TEST(TextFileRoutines, CharacterAndSpaceTests)
{
    // The first answer asks for the character with no space before it, and a character at the very
    // start counts. The second asks for a space not preceded by the character: "a ,b" has one
    // after the a, while the space in "a, b" follows the comma. When the character is itself a
    // space, "a b" gives true only for the first.
    const struct {
        const char *text;
        char16_t ch;
        bool charWithoutSpace, spaceWithoutChar;
    } cases[] = {
        {"a ,b", u',', false, true},
        {"a,b", u',', true, false},
        {",x", u',', true, false},
        {"a, b", u',', true, false},
        {"a b", u',', false, true},
        {"", u',', false, false},
        {"a b", u' ', true, false},
        {"ab", u' ', false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HasCharWithoutSpaceBefore(c.text, c.ch), c.charWithoutSpace) << c.text;
        EXPECT_EQ(HasSpaceWithoutCharBefore(c.text, c.ch), c.spaceWithoutChar) << c.text;
    }
}

TEST(TextFileRoutines, FileNameParts)
{
    // The last dot decides, so "archive.tar.gz" gives "gz"; a final dot and no dot both give an
    // empty text.
    const std::pair<const char *, const char *> extensions[] = {
        {"a/b.txt", "txt"}, {"archive.tar.gz", "gz"}, {"name.", ""}, {"", ""}, {"Makefile", ""},
    };
    for (const auto &[name, extension] : extensions)
        EXPECT_EQ(FileExtensionWithoutDot(name), extension) << name;
    EXPECT_EQ(FileNameWithoutExtension("dir/archive.tar.gz"), "archive.tar");
}

TEST(TextFileRoutines, MatchesFileMaskDropsTheMasksExtensionForNamesWithoutOne)
{
    // For "README" the mask "READ*.md" shrinks to "READ*" and matches, while "X*.md" becomes "X*"
    // and does not. "a.txt" has an extension, so "*.md" applies in full and fails.
    const struct {
        const char *name, *mask;
        bool caseSensitive, expected;
    } cases[] = {
        {"Makefile", "*.mk", false, true},
        {"README", "*.txt", false, true},
        {"README", "READ*.md", false, true},
        {"README", "X*.md", false, false},
        {"a.TXT", "*.txt", false, true},
        {"a.TXT", "*.txt", true, false},
        {"a.txt", "*.md", false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesFileMask(c.name, c.mask, c.caseSensitive), c.expected) << c.name << " " << c.mask;
}

TEST(TextFileRoutines, SmallValues)
{
    EXPECT_EQ(YesNoText(true), "Yes");
    EXPECT_EQ(YesNoText(false), "No");
    // Both orders are tried, so returning a fixed argument would fail one of them.
    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MinInt(-2, 3), -2);
    EXPECT_EQ(TextNoOp("anything"), 0);
}
} // namespace
