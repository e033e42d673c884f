/*
 * Checks saving string lists as UTF-8 with a byte order mark, with each byte XORed with a one-byte
 * key, and splitting text at a character. The store tests write through the save routine, compare
 * the raw file bytes with an expectation built here by xored(), and load the file again. The
 * remaining tests look at the stream routines in memory and at how the split helpers treat empty
 * parts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "utility/stringliststore.h"
#include "support/string_lists.h"

namespace {
using testenv::linesOf;
using testenv::listOf;

QByteArray fileBytes(const String &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The array is a by-value copy, so the caller's bytes stay plain and can be compared again later.
QByteArray xored(QByteArray bytes, Byte key)
{
    for (char &b : bytes)
        b = char(Byte(b) ^ key);
    return bytes;
}

class StringListStoreTest : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    // FPath is initialised from FDir, so FDir must stay declared before it.
    const String FPath = FDir.filePath("store.bin");
};

TEST_F(StringListStoreTest, SavedListsLoadBackUnderTheSameKey)
{
    const QStringList lines = {"first", "", QStringLiteral("\u00e9t\u00e9 \u20ac"), "last"};
    for (const Byte key : {Byte(0x00), Byte(0x5A), Byte(0xFF)}) {
        // A longer list is saved first, so a save that did not shorten the file would leave old
        // bytes behind the new ones.
        ASSERT_EQ(SaveStringsScrambled(listOf({"a longer list", "that the next save", "overwrites"}), FPath, key), 0);
        ASSERT_EQ(SaveStringsScrambled(listOf(lines), FPath, key), 0);
        EXPECT_EQ(fileBytes(FPath), xored("\xEF\xBB\xBF" + listOf(lines).Text().toUtf8(), key));
        // The list starts with a line so that a load which appended instead of replacing would
        // show.
        TStringList loaded = listOf({"old"});
        ASSERT_EQ(LoadStringsScrambled(FPath, loaded, key), 0);
        EXPECT_EQ(linesOf(loaded), lines) << int(key);
    }
}

TEST_F(StringListStoreTest, EmptyListIsTheScrambledMarkAlone)
{
    const Byte key = 0x21;
    SaveStringsScrambled(TStringList(), FPath, key);
    EXPECT_EQ(fileBytes(FPath), xored("\xEF\xBB\xBF", key));
}

TEST_F(StringListStoreTest, AnotherKeyDoesNotGiveTheLinesBack)
{
    SaveStringsScrambled(listOf({"secret", "lines"}), FPath, 0x11);
    TStringList loaded;
    // A different key is not reported: the load still answers 0, and only the resulting lines
    // differ.
    ASSERT_EQ(LoadStringsScrambled(FPath, loaded, 0x12), 0);
    EXPECT_NE(linesOf(loaded), QStringList({"secret", "lines"}));
}

TEST_F(StringListStoreTest, MissingFileLeavesTheListAlone)
{
    TStringList list = listOf({"kept"});
    // A failed load answers -1 and keeps the previous lines, so the list must not be cleared
    // before the file is open.
    EXPECT_EQ(LoadStringsScrambled(FDir.filePath("missing.bin"), list, 0x11), -1);
    EXPECT_EQ(linesOf(list), QStringList{"kept"});
}

TEST(StringListStore, XorStreamBytesIsItsOwnInverseAndKeepsThePosition)
{
    TMemoryStream empty;
    EXPECT_EQ(XorStreamBytes(empty, 0x7F), 0);
    EXPECT_EQ(empty.Size(), 0);

    QByteArray content;
    // The largest value is 36 * 7 = 252, so the 37 bytes are all different and fit in one byte.
    for (int i = 0; i < 37; ++i)
        content += char(i * 7);
    TMemoryStream stream;
    stream.WriteBuffer(content.constData(), content.size());
    // The position is neither the start nor the end, which shows that the whole stream is changed
    // from byte 0 and the position then put back.
    stream.SetPosition(5);
    const Byte key = 0xA5;
    XorStreamBytes(stream, key);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(stream.Memory()), 37), xored(content, key));
    XorStreamBytes(stream, key);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(stream.Memory()), 37), content);
}

TEST(StringListStore, ScrambleStringsToStreamHoldsTheFileBytesAtItsEnd)
{
    const TStringList list = listOf({"a", "b"});
    const auto stream = ScrambleStringsToStream(list, 0x0F);
    // The literal is split after \xBF because a following "a" would be read as another hex digit
    // of the escape.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(stream->Memory()), qsizetype(stream->Size())),
              xored("\xEF\xBB\xBF" "a\r\nb\r\n", 0x0F));
    // The stream is left at its end, so a caller must move it back before reading from it.
    EXPECT_EQ(stream->Position(), stream->Size());
    EXPECT_EQ(linesOf(list), QStringList({"a", "b"}));
}

TEST(StringListStore, SplitAtCharKeepsEmptyTokens)
{
    // A separator at either end gives an empty token, so "=" yields two, while an empty text
    // yields none.
    const std::pair<const char *, QStringList> cases[] = {
        {"a=b", {"a", "b"}}, {"a==b", {"a", "", "b"}}, {"=a", {"", "a"}}, {"a=", {"a", ""}},
        {"=", {"", ""}},     {"ab", {"ab"}},           {"", {}},
    };
    for (const auto &[text, tokens] : cases)
        EXPECT_EQ(linesOf(*SplitAtChar(text, u'=')), tokens) << text;
    // The match is case-sensitive: the B stays in the first token, and the final b leaves an empty
    // one.
    EXPECT_EQ(linesOf(*SplitAtChar("a;B;b", u'b')), QStringList({"a;B;", ""}));
}
} // namespace

TEST(StringListStore, SplitLinesAtCharPairsEachLine)
{
    TStringList lines;
    // Each line is split at its first separator only, so "a=b=c" pairs "a" with "b=c". A line
    // without one goes whole into the first part and leaves the second empty.
    lines.SetText("a=b=c\r\n=b\r\nab\r\n");
    const auto pairs = SplitLinesAtChar(lines, u'=');
    ASSERT_EQ(pairs->Count(), 3);
    EXPECT_EQ(pairs->GetFirst(0), "a");
    EXPECT_EQ(pairs->GetSecond(0), "b=c");
    EXPECT_EQ(pairs->GetFirst(1), "");
    EXPECT_EQ(pairs->GetSecond(1), "b");
    EXPECT_EQ(pairs->GetFirst(2), "ab");
    EXPECT_EQ(pairs->GetSecond(2), "");
}
