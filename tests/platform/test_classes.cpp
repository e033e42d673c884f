/*
 * Checks string lists, memory streams and file streams through what they store and what they
 * raise. String lists are converted to and from text, comma text and encoded bytes, mostly in both
 * directions, so a form that is written must also read back. Streams share one rule that several
 * tests depend on: reading and writing start at the current position and move it. Tests that need
 * files use a temporary directory of their own.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "support/string_lists.h"

namespace {
using testenv::linesOf;
using testenv::listOf;

// Takes the whole content by Size(), wherever the position stands, and leaves the position alone.
TBytes memoryOf(TMemoryStream &stream)
{
    return TBytes(stream.Memory(), stream.Memory() + stream.Size());
}

// Stops at the first zero byte, so expected contents with zeros in them are written as TBytes
// lists instead.
TBytes bytes(const char *text)
{
    return TBytes(text, text + std::strlen(text));
}

TEST(TStringList, EditsByIndexAndRejectsBadIndexes)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    // The list has four entries here, and an index equal to the count is still valid for Insert:
    // it appends.
    list.Insert(4, "e");
    EXPECT_EQ(linesOf(list), QStringList({"a", "b", "c", "d", "e"}));
    list.Delete(4);
    list.SetStrings(1, "B");
    EXPECT_EQ(list.Strings(1), "B");
    EXPECT_EQ(linesOf(list), QStringList({"a", "B", "c", "d"}));

    // With four entries left, 0 to 3 can be read, set or deleted, and Insert also takes 4. That is
    // why its failing case is 5.
    EXPECT_THROW(list.Strings(4), EStringListError);
    EXPECT_THROW(list.Strings(-1), EStringListError);
    EXPECT_THROW(list.SetStrings(4, "x"), EStringListError);
    EXPECT_THROW(list.Insert(5, "x"), EStringListError);
    EXPECT_THROW(list.Delete(4), EStringListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TStringList, IndexOfComparesCaseSensitively)
{
    const TStringList list = listOf({"Alpha", "alpha", "", "beta"});
    // The first exact match counts, so "Alpha" at 0 is passed over. An empty string is looked up
    // like any other and found at 2.
    EXPECT_EQ(list.IndexOf("alpha"), 1);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf(""), 2);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
}

TEST(TStringList, TextEndsEveryLineWithCrLfAndSplitsAtAnyLineEnd)
{
    EXPECT_EQ(listOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
    // An empty list and a list with one empty line must differ in the text, or the second would be
    // lost on reading back.
    EXPECT_EQ(listOf({}).Text(), "");
    EXPECT_EQ(listOf({""}).Text(), "\r\n");

    // A CR LF pair is one line end, but LF CR is two, so "\n\r" gives two empty lines. A line end
    // closes a line and opens none: "a\r\n" is one line, while text after the last line end still
    // counts as a line.
    const std::pair<const char *, QStringList> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
    };
    for (const auto &[text, lines] : cases) {
        // Starts with an entry to show that SetText replaces the old lines instead of adding to
        // them.
        TStringList list = listOf({"old"});
        list.SetText(text);
        EXPECT_EQ(linesOf(list), lines) << text;
    }
}

TEST(TStringList, CommaTextQuotesWhatWouldNotReadBack)
{
    // A single empty string needs quotes, since without them it would look like an empty list; two
    // empty strings are clear from the comma. Spaces, tabs, commas and quotes force quoting, with
    // inner quotes doubled, while semicolons and backslashes do not.
    const std::pair<QStringList, const char *> cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "b"}, "a,b"},
        {{"a", "", "b"}, "a,,b"},
        {{"two words", "x"}, "\"two words\",x"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"C:\\Program Files\\x", "*.txt;*.log"}, "\"C:\\Program Files\\x\",*.txt;*.log"},
        {{QStringLiteral("caf\u00e9")}, "caf\u00e9"},
    };
    for (const auto &[lines, text] : cases) {
        const String expected = String::fromUtf8(text);
        EXPECT_EQ(listOf(lines).CommaText(), expected);
        TStringList back = listOf({"old"});
        back.SetCommaText(expected);
        EXPECT_EQ(linesOf(back), lines) << text;
    }
}

TEST(TStringList, CommaTextReadsSpacesAsSeparatorsOutsideQuotes)
{
    // Spaces around a comma belong to that separator and add no empty entries, but a comma at
    // either end does. A closing quote ends the entry even when text follows directly, so "a b"c
    // gives two entries. A missing closing quote takes the rest of the text.
    const std::pair<const char *, QStringList> cases[] = {
        {"a b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"a b\"c,d", {"a b", "c", "d"}},
        {"\"open", {"open"}},
        {"\"x\"\"\"", {"x\""}},
    };
    for (const auto &[text, lines] : cases) {
        TStringList list;
        list.SetCommaText(text);
        EXPECT_EQ(linesOf(list), lines) << text;
    }
}

TEST(TStringList, SavesWithTheEncodingsMarkAndLoadsByTheMark)
{
    const TStringList list = listOf({QStringLiteral("\u00e9"), "b"});
    // Without an encoding the bytes are the ANSI ones and carry no mark. UTF-8 and UTF-16 write
    // their marks first, and the accented letter shows the difference: one byte, two bytes, or a
    // two-byte unit with the low byte first.
    const struct {
        const TEncoding *encoding;
        TBytes expected;
    } cases[] = {
        {nullptr, bytes("\xE9\r\nb\r\n")},
        {TEncoding::ANSI(), bytes("\xE9\r\nb\r\n")},
        {TEncoding::UTF8(), bytes("\xEF\xBB\xBF\xC3\xA9\r\nb\r\n")},
        {TEncoding::Unicode(), TBytes{0xFF, 0xFE, 0xE9, 0, '\r', 0, '\n', 0, 'b', 0, '\r', 0, '\n', 0}},
    };
    for (const auto &c : cases) {
        TMemoryStream stream;
        list.SaveToStream(stream, c.encoding);
        EXPECT_EQ(memoryOf(stream), c.expected);
        TStringList loaded;
        // Saving leaves the position at the end, where a load would find nothing to read.
        stream.SetPosition(0);
        loaded.LoadFromStream(stream); // no encoding: the mark decides, else ANSI
        EXPECT_EQ(linesOf(loaded), linesOf(list));
    }
}

TEST(TStringList, LoadsFromThePositionAndSkipsOnlyTheGivenEncodingsMark)
{
    TMemoryStream stream;
    const TBytes content = bytes("skip\xEF\xBB\xBFx\r\ny");
    stream.WriteBuffer(content.data(), int64(content.size()));
    TStringList list = listOf({"old"});
    // Position 4 is just after "skip", so the mark stands where reading begins and not at the
    // start of the stream.
    stream.SetPosition(4);
    list.LoadFromStream(stream, TEncoding::UTF8());
    EXPECT_EQ(linesOf(list), QStringList({"x", "y"}));

    stream.SetPosition(4);
    // The same three bytes are no mark for ANSI and must stay as three characters before the x.
    list.LoadFromStream(stream, TEncoding::ANSI());
    EXPECT_EQ(linesOf(list), QStringList({QStringLiteral("\u00ef\u00bb\u00bfx"), "y"}));

    list.LoadFromStream(stream); // at the end: nothing left
    EXPECT_EQ(list.Count(), 0);
}

class FileTest : public ::testing::Test {
protected:
    QTemporaryDir FDir;
};

TEST_F(FileTest, StringListFileRoundTrip)
{
    const String path = FDir.filePath("list.txt");
    // The trailing empty entry survives because it is saved as a line end of its own.
    const TStringList list = listOf({"one", QStringLiteral("\u20ac"), ""});
    list.SaveToFile(path, TEncoding::UTF8());
    TStringList loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(linesOf(loaded), linesOf(list));
}

TEST_F(FileTest, MemoryStreamReadsWritesSeeksAndResizes)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Seek(-2, soEnd), 4);
    char buffer[8] = {};
    // Read returns what is left, 2 of the 8 bytes asked for; the zeroed buffer ends the text.
    // ReadBuffer insists on the full count and raises instead.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_STREQ(buffer, "ef");
    EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
    stream.SetPosition(1);
    // Writing inside the content overwrites it and does not insert, so the size stays 6.
    stream.WriteBuffer("XY", 2);
    EXPECT_EQ(memoryOf(stream), bytes("aXYdef"));
    // Growing fills the new bytes with zeros. Shrinking to 2 cuts the content and pulls the
    // position back to the new end.
    stream.SetSize(8);
    EXPECT_EQ(memoryOf(stream), TBytes({'a', 'X', 'Y', 'd', 'e', 'f', 0, 0}));
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);

    const String path = FDir.filePath("stream.bin");
    // Saves the whole content although the position is at the end, and loading leaves the position
    // at the start.
    stream.SaveToFile(path);
    TMemoryStream loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(memoryOf(loaded), bytes("aX"));
    loaded.Clear();
    EXPECT_EQ(loaded.Size(), 0);
}

TEST_F(FileTest, FileStreamErrorsNameTheFile)
{
    // The directory does not exist either, so creating the file has to fail just as opening it
    // does.
    const String missing = FDir.filePath("missing/file.txt");
    // Looks only for the file name, which leaves the rest of the message free to change.
    const auto expectMessageNames = [](const Exception &e, const String &name) {
        EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
    };
    try {
        TFileStream stream(missing, fmOpenRead);
        ADD_FAILURE();
    } catch (const EFOpenError &e) {
        expectMessageNames(e, missing);
    }
    try {
        TFileStream stream(missing, fmCreate);
        ADD_FAILURE();
    } catch (const EFCreateError &e) {
        expectMessageNames(e, missing);
    }
    EXPECT_THROW(TFileStream(FDir.path(), fmOpenRead | fmShareDenyNone), EFOpenError);
    try {
        // On Linux this device can be opened but refuses each write as if the disk were full, so
        // the error comes from WriteBuffer and must still know the file's name.
        TFileStream full("/dev/full", fmOpenWrite);
        full.WriteBuffer("x", 1);
        ADD_FAILURE();
    } catch (const EWriteError &e) {
        expectMessageNames(e, "/dev/full");
    }
}

TEST_F(FileTest, FileStreamOpensNamesThatAreNotUtf8)
{
    // A lone E9 byte is not valid UTF-8, so an ordinary conversion would lose it. The name from
    // FileNameFromBytes must lead back to exactly these bytes.
    const QByteArray rawPath = FDir.path().toUtf8() + "/caf\xE9.txt";
    const String name = FileNameFromBytes(rawPath);
    {
        // The inner block closes the file before it is opened again for reading.
        TFileStream stream(name, fmCreate);
        stream.WriteBuffer("data", 4);
        EXPECT_EQ(stream.Size(), 4);
    }
    struct stat status {};
    // Asks the system with the raw bytes, which proves the name on disk; opening it again through
    // the same String could hide a wrong conversion.
    ASSERT_EQ(::stat(rawPath.constData(), &status), 0);
    TFileStream stream(name, fmOpenRead);
    char buffer[4];
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "data");
}
} // namespace
