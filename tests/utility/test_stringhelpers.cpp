/*
 * Checks the text helpers by running tables of inputs through them and comparing the results. Rows
 * hold UTF-16 views, which s() turns into String with their full length, so a code 0 inside a text
 * reaches the helper; expectMapped and expectTests then run text-to-text and text-to-bool helpers
 * over the rows. Tests of random helpers seed the C generator twice with the same number, once to
 * work out the expected values and once for the call. Some tests change process-wide state, such
 * as an environment variable, the C locale or FormatSettings, which other tests in the same
 * process share.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "utility/stringhelpers.h"

using namespace std::string_view_literals;

namespace {
// Passing the size keeps characters after a code 0. A row needs the sv suffix for that, since a
// plain literal becomes a view that stops at the first zero.
String s(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())).toString(); }

struct TextCase {
    std::u16string_view text;
    std::u16string_view expected;
};

// The helper's name and the input go into the failure message, because a failure is reported at
// the line of this shared loop and not at the row.
void expectMapped(const char *name, const std::function<String(const String &)> &map,
                  std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(map(s(c.text)), s(c.expected)) << name << " of '" << s(c.text).toStdString() << "'";
}

struct TestCase {
    const char *name;
    std::function<bool(const String &)> test;
    std::u16string_view text;
    bool expected;
};

void expectTests(std::initializer_list<TestCase> cases)
{
    for (const TestCase &c : cases)
        EXPECT_EQ(c.test(s(c.text)), c.expected) << c.name << " of '" << s(c.text).toStdString() << "'";
}

// Turns a two-argument test into the one-argument form TestCase stores. The function pointer and
// the character are captured by value, so the result can outlive this call.
auto withChar(bool (*test)(const String &, WideChar), WideChar ch)
{
    return [=](const String &text) { return test(text, ch); };
}

TEST(StringHelpers, DriveTextsInWindowsForm)
{
    EXPECT_EQ(GetDefaultRoot(), QStringLiteral("c:\\"));
    // A drive is a letter with a colon, or a server with its share; what follows is cut off. A
    // lone "D" and a path that starts with a single slash or backslash have none.
    const struct {
        const char *path, *drive;
    } cases[] = {
        {"D:\\Data\\x", "D:"},
        {"D:", "D:"},
        {"d:file", "d:"},
        {"\\\\server\\share\\dir\\f", "\\\\server\\share"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"data\\x", ""},
        {"\\data", ""},
        {"/home/user", ""},
        {"D", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetPathDrive(c.path), QString(c.drive)) << c.path;
        // The root is the drive plus one backslash, also when the drive is empty: "data\x" gives
        // "\", and "\\server\share\" gives "\\server\share\" without doubling its last backslash.
        EXPECT_EQ(GetDriveRoot(c.path), QString(c.drive) + u'\\') << c.path;
    }
}

TEST(StringHelpers, UserHomePathIsTheApplicationDataFolder)
{
    // The expected path is built from HOME, so the test cannot go on without it.
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(GetUserHomePath(), home + "/.config");
    // When set, XDG_CONFIG_HOME takes the place of HOME/.config, and its trailing slash is
    // dropped.
    qputenv("XDG_CONFIG_HOME", "/tmp/settings/");
    EXPECT_EQ(GetUserHomePath(), QStringLiteral("/tmp/settings"));
    // The environment belongs to the whole process, so later tests would otherwise see the
    // temporary folder.
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(StringHelpers, EveryTextIsAValidPathAndMaskAndNeverMatches)
{
    // The samples include an empty text, an unclosed bracket and a text with a code 0, and get the
    // same three answers.
    for (const auto text : {u""sv, u"*.txt"sv, u"a;b"sv, u"[x"sv, u"<>|\0"sv}) {
        EXPECT_TRUE(IsValidPathText(s(text)));
        EXPECT_TRUE(IsValidFileMask(s(text)));
        EXPECT_FALSE(NeverMatches(s(text)));
    }
}

TEST(StringHelpers, CharacterAndSpaceTests)
{
    // One fitting place is enough for the space tests: "a ,," passes HasSpaceBefore through its
    // first comma, and ",, x" passes HasSpaceAfter through its second. The space must touch the
    // character, so " x," fails. Asking about the space itself gives false even for "a  b".
    // ContainsDoubleSpace wants two adjacent spaces, which the tab in "a \t b" separates, and
    // ContainsChar does not count a terminating zero as part of the text.
    expectTests({
        {"ContainsDot", ContainsDot, u"name.txt", true},
        {"ContainsDot", ContainsDot, u"name", false},
        {"ContainsUnderscore", ContainsUnderscore, u"a_b", true},
        {"ContainsUnderscore", ContainsUnderscore, u"a-b", false},
        {"ContainsChar", withChar(ContainsChar, u'x'), u"", false},
        {"ContainsChar", withChar(ContainsChar, u'\0'), u"", false},
        {"ContainsChar", withChar(ContainsChar, u'\u00e9'), u"caf\u00e9", true},
        {"StartsWithSpace", StartsWithSpace, u" ", true},
        {"StartsWithSpace", StartsWithSpace, u" a", true},
        {"StartsWithSpace", StartsWithSpace, u"a b", false},
        {"StartsWithSpace", StartsWithSpace, u"", false},
        {"EndsWithSpace", EndsWithSpace, u" ", true},
        {"EndsWithSpace", EndsWithSpace, u"a ", true},
        {"EndsWithSpace", EndsWithSpace, u"a b", false},
        {"EndsWithSpace", EndsWithSpace, u"", false},
        {"ContainsDoubleSpace", ContainsDoubleSpace, u"a  b", true},
        {"ContainsDoubleSpace", ContainsDoubleSpace, u"a b", false},
        {"ContainsDoubleSpace", ContainsDoubleSpace, u"a \t b", false},
        {"IsEmptyText", IsEmptyText, u"", true},
        {"IsEmptyText", IsEmptyText, u" ", false},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u"a ,b", true},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u"a, b", false},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u" ,", true},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u"a  ,", true},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u" x,", false},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u','), u"a ,,", true},
        {"HasSpaceBefore", withChar(HasSpaceBefore, u' '), u"a  b", false},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u','), u"a, b", true},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u','), u"a ,b", false},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u','), u"a,", false},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u','), u",, x", true},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u','), u",x ", false},
        {"HasSpaceAfter", withChar(HasSpaceAfter, u' '), u"a  b", false},
    });
}

TEST(StringHelpers, CaseTests)
{
    // Only A-Z and a-z count as letters with case, so an accented capital is not upper case here.
    // IsSingleUpperCase also needs a length of exactly one, which rules out "AB" and "Ab".
    expectTests({
        {"HasUpperCase", HasUpperCase, u"abc", false},
        {"HasUpperCase", HasUpperCase, u"abC", true},
        {"HasUpperCase", HasUpperCase, u"\u00c9t\u00e9", false},
        {"HasUpperCase", HasUpperCase, u"", false},
        {"HasLowerCase", HasLowerCase, u"123", false},
        {"HasLowerCase", HasLowerCase, u"ABc", true},
        {"HasLowerCase", HasLowerCase, u"\u00e9\u03b1", false},
        {"IsSingleUpperCase", IsSingleUpperCase, u"A", true},
        {"IsSingleUpperCase", IsSingleUpperCase, u"a", false},
        {"IsSingleUpperCase", IsSingleUpperCase, u"AB", false},
        {"IsSingleUpperCase", IsSingleUpperCase, u"Ab", false},
        {"IsSingleUpperCase", IsSingleUpperCase, u"\u00c9", false},
        {"IsSingleUpperCase", IsSingleUpperCase, u"", false},
    });
}

TEST(StringHelpers, CaseChanges)
{
    // The first character alone may become upper case, and the rest becomes lower case. A digit or
    // accented letter in first place uses up that chance: "1ABC" gives "1abc". The result ends
    // before a code 0, so "ab\0CD" gives "Ab".
    expectMapped("ToSentenceCase", ToSentenceCase, {
        {u"hELLO World", u"Hello world"},
        {u"1ABC", u"1abc"},
        {u"\u00e9COLE", u"\u00e9cole"},
        {u"ab\0CD"sv, u"Ab"},
        {u"", u""},
    });
    // A letter is raised when the character before it is not in A-Z or a-z. Apostrophes, digits
    // and accented letters therefore start a new word: "it's" gives "It'S" and "1st" gives "1St".
    expectMapped("ToTitleCase", ToTitleCase, {
        {u"hello wORLD", u"Hello World"},
        {u"one,two  three", u"One,Two  Three"},
        {u"x-ray", u"X-Ray"},
        {u"it's", u"It'S"},
        {u"1st place", u"1St Place"},
        {u"\u00e9cole ABC", u"\u00e9Cole Abc"},
        {u"a\tb\nc", u"A\tB\nC"},
        {u"", u""},
    });
    expectMapped("SwapCase", SwapCase, {
        {u"aB1", u"Ab1"},
        {u"\u00e9\u00c9 ~{", u"\u00e9\u00c9 ~{"},
        {u"aB\0cD"sv, u"Ab"},
        {u"", u""},
    });
}

// The process runs under a UTF-8 locale in which the C library would also map
// accented letters; the helpers keep to A-Z and a-z all the same.
TEST(StringHelpers, CaseChangesIgnoreTheProcessLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    ASSERT_EQ(std::towupper(L'\u00e9'), L'\u00c9') << "locale would not widen the classes";
    EXPECT_EQ(ToSentenceCase(s(u"\u00e9t\u00c9")), s(u"\u00e9t\u00c9"));
    EXPECT_EQ(ToTitleCase(s(u"\u00e0 \u00e9t\u00c9")), s(u"\u00e0 \u00e9T\u00c9"));
    EXPECT_EQ(SwapCase(s(u"\u00e9\u00c9\u03b1")), s(u"\u00e9\u00c9\u03b1"));
    EXPECT_FALSE(HasUpperCase(s(u"\u00c9")));
    EXPECT_FALSE(HasLowerCase(s(u"\u00e9")));
}

TEST(StringHelpers, RandomCaseDrawsOncePerLetter)
{
    const String text = QStringLiteral("ab1-\u00e9CdE");
    std::srand(7);
    String expected = text;
    for (QChar &c : expected)
        if (c.isLetter() && c.unicode() < 128)
            c = std::rand() % 2 != 0 ? c.toLower() : c.toUpper();
    // This is the sixth value after the seed. Getting it again after the call shows that
    // ToRandomCase also used five draws.
    const int nextDraw = std::rand();

    std::srand(7);
    EXPECT_EQ(ToRandomCase(text), expected);
    EXPECT_EQ(std::rand(), nextDraw) << "one draw per letter, none for other characters";
    EXPECT_EQ(ToRandomCase(String()), String());
}

TEST(StringHelpers, ShiftCharCodes)
{
    // Codes wrap at 16 bits, and the first resulting code 0 ends the text. 'B' is 66, so 66 +
    // 65535 wraps to 65, 'A', and 66 - 65535 wraps to 67, 'C'. "BA" shifted down by 65 gives 1 and
    // then 0, which leaves one character.
    const struct {
        std::u16string_view text;
        uint16 amount;
        std::u16string_view up, down;
    } cases[] = {
        {u"AB", 1, u"BC", u"@A"},
        {u"BC", 1, u"CD", u"AB"},
        {u"B", 65535, u"A", u"C"},
        {u"AB", 65, u"\u0082\u0083", u""}, // 'A' - 65 is 0 and ends the result
        {u"BA", 65, u"\u0083\u0082", u"\u0001"},
        {u"\uffffA", 1, u"", u"\ufffe@"},
        {u"abc", 0, u"abc", u"abc"},
        {u"", 5, u"", u""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShiftCharCodesUp(s(c.text), c.amount), s(c.up)) << c.amount;
        EXPECT_EQ(ShiftCharCodesDown(s(c.text), c.amount), s(c.down)) << c.amount;
    }
}

TEST(StringHelpers, RandomNumbersAreOneDrawModuloCount)
{
    std::srand(11);
    // With a count of 1 the remainder is always 0, so only the start value is left.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomBelow(1), 0);
        EXPECT_EQ(RandomFrom(10, 1), 10);
    }
    // A negative count works like its absolute value: rand() is not negative and the remainder
    // takes the sign of the dividend, so -3 gives 0 to 2 and RandomFrom(5, -3) gives 5 to 7.
    for (const int32 count : {3, -3, 100000}) {
        std::srand(11);
        int expected[20];
        for (int &e : expected)
            e = std::rand() % count;
        // Seeding again replays the draws behind the expected values; a helper that drew twice per
        // call would fall out of step.
        std::srand(11);
        for (const int e : expected) {
            const int32 value = RandomFrom(5, count);
            EXPECT_EQ(value, 5 + e) << count;
            EXPECT_GE(value, 5);
            EXPECT_LT(value, 5 + std::abs(count));
        }
    }
    std::srand(11);
    const int draw = std::rand();
    std::srand(11);
    EXPECT_EQ(RandomBelow(7), draw % 7);
}

TEST(StringHelpers, PadTextLeft)
{
    // The whole pad is repeated once per missing character, so a longer pad overshoots the width:
    // "7" at width 3 lacks two, and "ab" twice gives "abab7". Longer text is cut to its first
    // characters, a width of zero or less gives an empty text, and an empty pad adds nothing.
    const struct {
        const char *text;
        int32 width;
        const char *pad, *expected;
    } cases[] = {
        {"7", 3, "0", "007"},       {"12345", 3, "0", "123"}, {"7", 3, "ab", "abab7"},
        {"abc", 0, "x", ""},        {"abc", -4, "x", ""},     {"abc", 3, "x", "abc"},
        {"7", 4, "", "7"},          {"", 2, "-", "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadTextLeft(c.text, c.width, c.pad), QString(c.expected))
            << c.text << " " << c.width << " '" << c.pad << "'";
}

TEST(StringHelpers, SmallFormats)
{
    EXPECT_TRUE(MakeTextOfLength(0).isEmpty());
    EXPECT_TRUE(MakeTextOfLength(-5).isEmpty());
    // Only the length is checked; callers should not count on particular characters.
    EXPECT_EQ(MakeTextOfLength(4).size(), 4);

    // The groups take 2, 3 and 3 characters, then a fixed dash. The ninth input character is
    // skipped whatever it is, and at most two more follow: "123456789" loses its 9, and
    // "12345678-9AB" ends in "9A". Short input leaves the separators in place.
    expectMapped("FormatDottedCode", FormatDottedCode, {
        {u"12345678-9", u"12.345.678-9"},
        {u"123456789", u"12.345.678-"},
        {u"12345678-9AB", u"12.345.678-9A"},
        {u"1234", u"12.34.-"},
        {u"1", u"1..-"},
        {u"", u"..-"},
    });

    // The result has eight digits with the highest bit first, so 5 keeps its leading zeros.
    const struct {
        Byte value;
        const char *bits;
    } bytes[] = {{0, "00000000"}, {1, "00000001"}, {5, "00000101"},
                 {127, "01111111"}, {128, "10000000"}, {255, "11111111"}};
    for (const auto &b : bytes)
        EXPECT_EQ(ByteToBinary(b.value), QString(b.bits)) << int(b.value);
}
TEST(StringHelpers, FormatByteSizeStepsBy1024)
{
    // The unit is chosen before rounding: 1048575 is below 1048576, stays in KB and rounds up to
    // 1024.00. Negative sizes stay in Bytes, whatever their magnitude in this table suggests.
    const struct {
        int32 bytes;
        const char *text;
    } cases[] = {
        {0, "0.00 Bytes"},           {1023, "1023.00 Bytes"},    {1024, "1.00 KB"},
        {1536, "1.50 KB"},           {1048575, "1024.00 KB"},    {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},     {2147483647, "2.00 GB"},    {-5000, "-5000.00 Bytes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QString(c.text)) << c.bytes;
}

TEST(StringHelpers, FormatByteSizeUsesTheCurrentDecimalSeparator)
{
    // FormatSettings is global, so it is copied first and put back at the end. EXPECT does not
    // leave the test, so the restore is reached after a mismatch too.
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ(FormatByteSize(1536), QStringLiteral("1,50 KB"));
    FormatSettings = saved;
}
} // namespace
