/*
 * Checks how Linux file names, which are plain bytes, turn into String and back without loss.
 * Valid UTF-8 decodes as usual, while each byte that is not part of it becomes one lone surrogate
 * from U+DC80 to U+DCFF, which encoding turns back into that byte. The last test covers the
 * printable form of a name and lets a real bash read the quoted text back.
 */
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/rtl/filename.h"

namespace {
// Taking numbers keeps a byte apart from the letter after it: in a literal, "\xe9a" would read the
// 'a' as another hex digit.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char b : list)
        out += char(b);
    return out;
}

struct NameCase {
    QByteArray raw;
    String name;
};

TEST(FileName, DecodesUtf8AndEscapesEveryOtherByte)
{
    const NameCase cases[] = {
        {"", ""},
        {"plain.txt", "plain.txt"},
        {bytes({0xC3, 0xA9}), QStringLiteral("\u00e9")},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), String::fromUcs4(U"\U0001F600")},
        {bytes({0xE9, 'a'}), QStringLiteral("\xdce9") + "a"},                     // Latin-1 e acute
        {bytes({0xC0, 0x80}), QStringLiteral("\xdcc0\xdc80")},                     // overlong NUL
        {bytes({0xED, 0xA0, 0x80}), QStringLiteral("\xdced\xdca0\xdc80")},         // encoded surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), QStringLiteral("\xdcf4\xdc90\xdc80\xdc80")}, // above U+10FFFF
        {bytes({0xE2, 0x82}), QStringLiteral("\xdce2\xdc82")},                     // cut at the end
        {bytes({0xE2, 0x82, 'x'}), QStringLiteral("\xdce2\xdc82x")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileNameFromBytes(c.raw), c.name) << c.raw.toHex().constData();
        EXPECT_EQ(FileNameToBytes(c.name), c.raw) << c.raw.toHex().constData();
    }
}

TEST(FileName, EveryByteSequenceSurvivesTheRoundTrip)
{
    QByteArray all;
    // NUL is left out, as no Linux file name can hold it.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    // Each 0xC3 stands before the next b, so 0x81 to 0xBF complete a valid character (C3 A9 is
    // U+00E9), while from 0xC0 on the 0xC3 is left a stray byte.
    for (int b = 0x80; b < 256; ++b) // every high byte again, after each other lead byte
        all += char(b) + QByteArray("\xC3");
    EXPECT_EQ(FileNameToBytes(FileNameFromBytes(all)), all);
}

TEST(FileName, OtherLoneSurrogatesBecomeQuestionMarks)
{
    // Both lie outside U+DC80 to U+DCFF, so there is no byte to restore.
    EXPECT_EQ(FileNameToBytes(QStringLiteral("a\xd800z\xdc00")), QByteArray("a?z?"));
}
// Valid names without control characters stay as they are; others take the
// shell's $'...' form.
TEST(FileName, AsTextNamesTheSameFileInValidUnicode)
{
    const struct {
        QByteArray raw;
        String text;
    } cases[] = {
        {"", ""},
        {"/data/plain name's.txt", "/data/plain name's.txt"},
        {bytes({'/', 'c', 'a', 'f', 0xC3, 0xA9}), QStringLiteral("/caf\u00e9")},
        {bytes({'b', 'a', 'd', 0xFF, 0xFE, '.', 't'}), "$'bad\\xff\\xfe.t'"},
        {bytes({0xE9, 'a', '\\', '\'', ' ', 0xC3, 0xA9}), QStringLiteral("$'\\xe9a\\\\\\' \u00e9'")},
        {"report\ntouch PWNED;", "$'report\\x0atouch PWNED;'"},
        {"\x1b[201~rm -rf ~\r", "$'\\x1b[201~rm -rf ~\\x0d'"},
        {"tab\there", "$'tab\\x09here'"},
        {"del\x7f", "$'del\\x7f'"},
        {bytes({'c', '1', 0xC2, 0x85, 0xC2, 0x9B, 0xC2, 0x9F}), "$'c1\\xc2\\x85\\xc2\\x9b\\xc2\\x9f'"},
        {bytes({'\'', '\n', 0xFF, '\\'}), "$'\\'\\x0a\\xff\\\\'"},
        {bytes({'n', 'b', 's', 'p', 0xC2, 0xA0, 0xE2, 0x80, 0x8E}), QStringLiteral("nbsp\u00a0\u200e")},
    };
    for (const auto &c : cases) {
        const String text = FileNameAsText(FileNameFromBytes(c.raw));
        EXPECT_EQ(text, c.text) << c.raw.toHex().toStdString();
        // Plain names are not quoted for the shell: the apostrophe in "plain name's.txt" would
        // open a string there.
        if (!text.startsWith("$'"))
            continue;
        // The shell reads the quoted text back as the name's own bytes.
        QProcess shell;
        // The text goes into the command as it is, so that bash itself decodes the $'...' form;
        // printf '%s' adds no newline that would upset the comparison.
        shell.start("bash", {"-c", "printf '%s' " + text});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(shell.readAllStandardOutput(), c.raw) << text.toStdString();
    }
}
} // namespace
