/*
 * Checks that a text reader splits files into the right lines whatever the encoding, line end or
 * buffer size. The fixture writes bytes to numbered files in a temporary folder, and readAll reads
 * them back through TStreamReader until the end of the stream. Very small buffers put characters,
 * "\r\n" pairs and byte order marks across two reads. Further tests cover the choice of encoding,
 * a large random file, files that cannot be opened and closing early.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamreader.h"

namespace {
class StreamReaderTest : public ::testing::Test {
protected:
    String write(const QByteArray &content)
    {
        // The counter gives each file its own name, so a test can write several and read an
        // earlier one again.
        const String path = FDir.filePath(QString::number(++FCount) + ".txt");
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The result carries no byte order mark; a test that wants one puts GetPreamble() in front.
    static QByteArray encode(const TEncoding *encoding, const String &text)
    {
        const TBytes bytes = encoding->GetBytes(text);
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }

    // Collects lines for as long as EndOfStream is false, so a reader that reports the end too
    // late adds an extra empty line to the result.
    static QStringList readAll(const String &path, const TEncoding *encoding, bool detect, int32 bufferSize)
    {
        TStreamReader reader(path, encoding, detect, bufferSize);
        QStringList lines;
        while (!reader.EndOfStream())
            lines << reader.ReadLine();
        // Reading past the end must give an empty string, not an exception or the last line again.
        EXPECT_TRUE(reader.ReadLine().isEmpty());
        return lines;
    }

    QTemporaryDir FDir;
    int FCount = 0;
};

TEST_F(StreamReaderTest, SplitsAtEveryLineEndInEveryEncodingAndBufferSize)
{
    // "#" stands for characters that take several bytes in the encoding.
    const struct {
        const char *text;
        // A break closes a line and does not open another one, so "#\r\n" gives one line.
        // "a\r\r\n#\n\n" splits as follows: "\r" ends "a", "\r\n" ends an empty line, "\n" ends
        // "#" and the last "\n" ends another empty line. In "\n\r#" the two characters are
        // separate ends, since only "\r\n" forms a pair.
        QStringList lines;
    } cases[] = {
        {"a#\r\nb\nc\rd#", {"a#", "b", "c", "d#"}},
        {"#\r\n", {"#"}},
        {"no final break #", {"no final break #"}},
        {"", {}},
        {"\r\n\r\n", {"", ""}},
        {"\n\r#", {"", "", "#"}},
        {"a\r\r\n#\n\n", {"a", "", "#", ""}},
        {"\r", {""}},
    };
    // The UTF-16 rows contain U+0D0A and U+0A0D, whose bytes are 0x0D and 0x0A. A search for line
    // ends among raw bytes would cut these characters in two, so the search must work on whole
    // code units. In UTF-8 the three characters take two, three and four bytes.
    const std::pair<const TEncoding *, String> encodings[] = {
        {TEncoding::ASCII(), "x"},
        {TEncoding::ANSI(), QStringLiteral("\u00e9\u20ac")},
        {TEncoding::UTF8(), QStringLiteral("\u00e9\u20ac") + String::fromUcs4(U"\U0001F600")},
        {TEncoding::Unicode(), QStringLiteral("\u00e9\u0d0a") + String::fromUcs4(U"\U0001F600")},
        {TEncoding::BigEndianUnicode(), QStringLiteral("\u00e9\u0a0d") + String::fromUcs4(U"\U0001F600")},
    };
    for (const auto &[encoding, wide] : encodings) {
        for (const auto &c : cases) {
            const String path = write(encode(encoding, String(c.text).replace("#", wide)));
            QStringList expected = c.lines;
            expected.replaceInStrings("#", wide);
            // Sizes 1, 2, 3 and 5 are below or close to the length of one character, so characters
            // and "\r\n" pairs get split between two fills; 1024 holds each of these files whole.
            for (int32 bufferSize : {1, 2, 3, 5, 1024})
                EXPECT_EQ(readAll(path, encoding, false, bufferSize), expected)
                    << c.text << " buffer " << bufferSize;
        }
    }
}

TEST_F(StreamReaderTest, ByteOrderMarkChoosesTheEncodingWhenDetecting)
{
    const String text = QStringLiteral("\u00e9\r\nb");
    // Each row passes an encoding that differs from the one marked, so a reader that ignored the
    // mark would report the wrong one.
    const struct {
        const TEncoding *marked;
        const TEncoding *given;
    } cases[] = {
        {TEncoding::UTF8(), TEncoding::ANSI()},
        {TEncoding::Unicode(), TEncoding::ASCII()},
        {TEncoding::BigEndianUnicode(), TEncoding::UTF8()},
    };
    for (const auto &c : cases) {
        const TBytes mark = c.marked->GetPreamble();
        const String path = write(QByteArray(reinterpret_cast<const char *>(mark.data()), qsizetype(mark.size())) +
                                  encode(c.marked, text));
        // One byte is less than any of the marks, so the reader has to collect several fills
        // before it can decide.
        for (int32 bufferSize : {1, 1024}) {
            TStreamReader reader(path, c.given, true, bufferSize);
            // Asked before the first read, so the mark must have been evaluated by then. The
            // comparison is between pointers, not names.
            EXPECT_EQ(reader.CurrentEncoding(), c.marked);
            // The mark itself must not show up as U+FEFF at the start of the line.
            EXPECT_EQ(reader.ReadLine(), QStringLiteral("\u00e9"));
            EXPECT_EQ(reader.ReadLine(), "b");
            EXPECT_TRUE(reader.EndOfStream());
        }
    }
}

TEST_F(StreamReaderTest, WithoutAMarkOrWithoutDetectionTheGivenEncodingHolds)
{
    const String ansi = write("\xE9t\xE9");
    EXPECT_EQ(readAll(ansi, TEncoding::ANSI(), true, 1024), QStringList{QStringLiteral("\u00e9t\u00e9")});
    // A single byte is shorter than any mark; detection must neither wait for more nor lose it.
    EXPECT_EQ(readAll(write("a"), TEncoding::ANSI(), true, 1), QStringList{"a"});
    // These are the first two of the three bytes of the UTF-8 mark. Once the third fails to
    // arrive, both have to be returned as ordinary text.
    EXPECT_EQ(readAll(write("\xEF\xBB"), TEncoding::ANSI(), true, 1), QStringList{QStringLiteral("\u00ef\u00bb")});

    // Read as UTF-8 without detection, the mark stays at the start of the first line.
    const String marked = write("\xEF\xBB\xBFhi\r\n");
    EXPECT_EQ(readAll(marked, TEncoding::UTF8(), false, 1024), QStringList{QStringLiteral("\ufeffhi")});
    EXPECT_EQ(readAll(marked, TEncoding::UTF8(), true, 1024), QStringList{"hi"});
    // A file that holds just the mark has no lines at all, not one empty line.
    EXPECT_TRUE(readAll(write("\xEF\xBB\xBF"), TEncoding::UTF8(), true, 1024).isEmpty());
}

TEST_F(StreamReaderTest, LineLongerThanTheBuffer)
{
    String longLine;
    // The letters take one byte each in UTF-8, so one line needs more than 300 fills of the
    // 16-byte buffer and has to be pieced together.
    for (int i = 0; i < 5000; ++i)
        longLine += QChar(u'a' + i % 26);
    const String path = write(encode(TEncoding::UTF8(), longLine + "\r\n" + longLine));
    EXPECT_EQ(readAll(path, TEncoding::UTF8(), false, 16), QStringList({longLine, longLine}));
}

TEST_F(StreamReaderTest, LargeFileMatchesAnInMemorySplit)
{
    // The fixed seed makes the same file on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    const String words[] = {"int", "main", "(", ")", " ", "{", "}", ";", QStringLiteral("\u00e9t\u00e9"),
                            String::fromUcs4(U"\U0001F600"), "//", "\t"};
    const String ends[] = {"\n", "\r\n", "\r"};
    QStringList expected;
    String text;
    // Counts UTF-16 units; the UTF-8 file is at least that many bytes, so even the 65536-byte
    // buffer is refilled more than 40 times at varying places within lines.
    while (text.size() < 3'000'000) {
        String line;
        for (int n = int(random.bounded(1, 40)); n > 0; --n) // never empty: "\r" + "" + "\n" would be one end
            line += words[random.bounded(int(std::size(words)))];
        expected << line;
        text += line + ends[random.bounded(3)];
    }
    const String path = write(encode(TEncoding::UTF8(), text));
    for (int32 bufferSize : {1024, 65536}) {
        const QStringList lines = readAll(path, TEncoding::UTF8(), false, bufferSize);
        EXPECT_EQ(lines.size(), expected.size());
        // Finds the first difference instead of printing two huge lists. If the result is merely
        // too short, mismatch.first still reaches the end, which is why the sizes are compared
        // separately.
        const auto mismatch = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        EXPECT_TRUE(mismatch.first == lines.end()) << "first difference at line " << mismatch.first - lines.begin();
    }
}

TEST_F(StreamReaderTest, FileThatCannotBeOpenedRaisesNamingIt)
{
    // The second path exists but is a folder, so a mere check for existence would not be enough.
    for (const String &path : {FDir.filePath("missing.txt"), FDir.path()}) {
        try {
            // The constructor itself has to raise; nothing is read here.
            TStreamReader reader(path, TEncoding::ASCII(), false, 1024);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const EFOpenError &e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
}

TEST_F(StreamReaderTest, CloseEndsTheStream)
{
    // "b" is still unread when the reader is closed, so the end of the stream comes from Close and
    // not from running out of data.
    TStreamReader reader(write("a\nb\n"), TEncoding::ASCII(), false, 1);
    EXPECT_EQ(reader.ReadLine(), "a");
    reader.Close();
    EXPECT_TRUE(reader.EndOfStream());
    EXPECT_TRUE(reader.ReadLine().isEmpty());
}
} // namespace
