/*
 * Checks the number, formatting, trimming, case and substring helpers against tables of exact
 * results. Formatting reads the global FormatSettings, so the fixture sets it to en-US before a
 * test and puts the earlier value back afterwards; a test may change the separators in between.
 * The default QLocale is a second piece of global state, which the fixture leaves alone, so the
 * test that changes it restores it itself. Lowering with a stored locale is compared with
 * AnsiLowerCase, both in one thread and in several at once.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <QLocale>

#include <limits>
#include <thread>
#include <vector>

namespace {
// Gives gtest a type that it prints as readable text when a comparison fails.
std::string utf8(const String &s) { return s.toStdString(); }

class SysUtils : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = TFormatSettings::Create(QStringLiteral("en-US")); }
    void TearDown() override { FormatSettings = FSaved; }

    // Comma as the decimal separator, full stop between thousands.
    static void useGermanSeparators()
    {
        FormatSettings.DecimalSeparator = u',';
        FormatSettings.ThousandSeparator = u'.';
    }

private:
    // Initialised when gtest constructs the fixture, which happens anew for each test and before
    // SetUp, so it holds the settings from before the change.
    TFormatSettings FSaved = FormatSettings;
};

TEST_F(SysUtils, IntToStrWritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-120), "-120");
    // The smallest values have no positive counterpart, so writing them by negating first would
    // overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<int32>::min()), "-2147483648");
    EXPECT_EQ(IntToStr(int64(1099511627776)), "1099511627776");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64>::min()), "-9223372036854775808");
}

TEST_F(SysUtils, StrToIntDefReadsDecimalAndHexadecimalElseTheDefault)
{
    // No row expects -77 as a parsed number, so the default cannot be mistaken for a result.
    constexpr int32 def = -77;
    // Hexadecimal text is read as a 32-bit pattern, so 0xFFFFFFFF gives -1, while 0x100000000
    // needs 33 bits and fails. Decimal text must fit the signed range. Leading blanks are accepted
    // but trailing ones are not, and a sign may stand before the prefix but not after it.
    const struct {
        const char *text;
        int32 expected;
    } cases[] = {
        {"0", 0}, {"120", 120}, {"-1", -1}, {"+7", 7}, {"  42", 42},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int32>::min()},
        {"0x1F", 31}, {"0X1f", 31}, {"$ff", 255}, {"-0x10", -16}, {"0x7FFFFFFF", 2147483647},
        {"0xFFFFFFFF", -1}, {"0x80000000", std::numeric_limits<int32>::min()},
        // malformed or too large
        {"", def}, {"-", def}, {"+", def}, {"0x", def}, {"$", def}, {"yes", def}, {"12a", def},
        {"1 2", def}, {"42 ", def}, {"1.5", def}, {"0x1G", def}, {"--1", def}, {"0x-1", def},
        {"2147483648", def}, {"-2147483649", def}, {"99999999999999999999", def}, {"0x100000000", def},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.text), def), c.expected) << c.text;
}

TEST_F(SysUtils, StrToIntRaisesOnMalformedText)
{
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_EQ(StrToInt("-3"), -3);
    EXPECT_THROW(StrToInt("abc"), EConvertError);
    EXPECT_THROW(StrToInt(""), EConvertError);
    // This is 2 to the power 32; it must raise and not wrap round to 0.
    EXPECT_THROW(StrToInt("4294967296"), EConvertError);
}

TEST_F(SysUtils, FormatFillsEachSpecifierFromItsArgument)
{
    int marker = 0;
    const void *pointer = reinterpret_cast<const void *>(quintptr(0xAB12));
    // Ties round away from zero: 0.25 gives 0.3 and 2.5 gives 3, where C's printf would give 0.2
    // and 2. The double for 1.005 lies slightly below it, yet 1.01 is expected, so rounding has to
    // follow the decimal digits. A result that rounds to zero loses its minus sign. A width pads
    // but never cuts, and %f without a precision writes two decimals.
    const struct {
        String result;
        const char *expected;
    } cases[] = {
        {Format("%i", {42}), "42"},
        {Format("%d|%i", {-5, int64(1) << 40}), "-5|1099511627776"},
        {Format("%d", {std::size_t(7)}), "7"},
        {Format("%s and %s", {String("a"), "b"}), "a and b"},
        {Format("%17s", {"1.5"}), "              1.5"},
        {Format("%3s", {"toolong"}), "toolong"},
        {Format("%-5s|", {"ab"}), "ab   |"},
        {Format("%5d", {-5}), "   -5"},
        {Format("%.2f %s", {1.5, "KB"}), "1.50 KB"},
        {Format("%.2f", {1024.0 - 1.0 / 1024}), "1024.00"},
        {Format("%.2f", {1.005}), "1.01"},
        {Format("%.1f", {0.25}), "0.3"},
        {Format("%.0f", {2.5}), "3"},
        {Format("%.0f", {-2.5}), "-3"},
        {Format("%.2f", {-5000.0}), "-5000.00"},
        {Format("%.2f", {-0.001}), "0.00"},
        {Format("%f", {2.0f}), "2.00"},
        {Format("%.2f", {1e20}), "100000000000000000000.00"},
        {Format("%8.3f|", {3.14159}), "   3.142|"},
        {Format("100%% of %i%%", {3}), "100% of 3%"},
        {Format("List->ItemByPos(%i):%p\n", {3, pointer}), "List->ItemByPos(3):000000000000AB12\n"},
        {Format("no arguments", {}), "no arguments"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8(c.result), c.expected);
    // A real address differs between runs, so just the padded length is checked.
    EXPECT_EQ(Format("%p", {&marker}).size(), 16);
}

TEST_F(SysUtils, FormatWritesTheDecimalSeparatorOfTheSettings)
{
    useGermanSeparators();
    EXPECT_EQ(Format("%.2f %s", {1536.0 / 1024, "KB"}), "1,50 KB");
    EXPECT_EQ(Format("%.2f", {1234567.0}), "1234567,00"); // no grouping in %f
}

TEST_F(SysUtils, FormatRaisesOnBadSpecifiersAndArguments)
{
    // Arguments are not converted to suit the specifier: an integer fails for %s, %f and %p alike.
    // A missing argument, an unknown letter and a percent sign at the end of the text raise as
    // well.
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%f", {5}), EConvertError);
    EXPECT_THROW(Format("%p", {5}), EConvertError);
    EXPECT_THROW(Format("%d %d", {5}), EConvertError);
    EXPECT_THROW(Format("%q", {5}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
}

TEST_F(SysUtils, FormatFloatGroupsThousandsAndRoundsHalfAwayFromZero)
{
    const String size = QStringLiteral("###,###,###,##0.0");
    // A 0 forces a digit and a # drops it when it is not needed, so "00000" turns 42 into 00042
    // and "#.##" turns 0 into empty text. Rounding comes before grouping: 999.95 becomes 1000.0
    // and so gains a separator. -0.04 rounds to zero and loses its sign, and other text such as "
    // KB" is copied.
    const struct {
        const char *format;
        double value;
        const char *expected;
    } cases[] = {
        {"###,###,###,##0.0", 0.0, "0.0"},
        {"###,###,###,##0.0", 1.5, "1.5"},
        {"###,###,###,##0.0", 1000.0f / 1024, "1.0"},
        {"###,###,###,##0.0", 999.0, "999.0"},
        {"###,###,###,##0.0", 1234.56, "1,234.6"},
        {"###,###,###,##0.0", 1234567.89, "1,234,567.9"},
        {"###,###,###,##0.0", 999.95, "1,000.0"},
        {"###,###,###,##0.0", 2.25, "2.3"},
        {"###,###,###,##0.0", 0.05, "0.1"},
        {"###,###,###,##0.0", 0.04, "0.0"},
        {"###,###,###,##0.0", -0.04, "0.0"},
        {"###,###,###,##0.0", -1234.5, "-1,234.5"},
        {"###,###,###,##0.0", 1e15, "1,000,000,000,000,000.0"},
        {"0.00", 1.005, "1.01"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"00000", 42.0, "00042"},
        {"#.##", 1.5, "1.5"},
        {"#.##", 0.0, ""},
        {"0.0#", 1.0, "1.0"},
        {"0.0#", 1.256, "1.26"},
        {"#,##0", 1234567.0, "1,234,567"},
        {"0.0 KB", 1.25, "1.3 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8(FormatFloat(QString::fromUtf8(c.format), c.value)), c.expected)
            << c.format << " " << c.value;
    // The comma and full stop in the format only mark positions; the characters written come from
    // the settings. 1234567.25 rounds to one decimal and becomes 1.234.567,3.
    useGermanSeparators();
    EXPECT_EQ(FormatFloat(size, 1234567.25), "1.234.567,3");
    // A narrow no-break space shows that the separator may lie outside ASCII.
    FormatSettings.ThousandSeparator = u'\u202f';
    EXPECT_EQ(FormatFloat(size, 12345.0), QStringLiteral("12\u202f345,0"));
}

TEST_F(SysUtils, TrimRemovesControlCharactersAndSpacesOnly)
{
    // The blank after \x01 also ends the escape, which would otherwise take in a following
    // hexadecimal digit.
    const String text = QStringLiteral(" \t\x01 a b\r\n\x1f ");
    EXPECT_EQ(Trim(text), "a b");
    EXPECT_EQ(TrimLeft(text), QStringLiteral("a b\r\n\x1f "));
    EXPECT_EQ(TrimRight(text), QStringLiteral(" \t\x01 a b"));
    // A no-break space stays, although QString::trimmed would remove it.
    EXPECT_EQ(Trim(QStringLiteral("\u00a0x\u00a0")), QStringLiteral("\u00a0x\u00a0"));
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST_F(SysUtils, CaseChangesAsciiOnlyOrByTheLocale)
{
    // The capital and small a with diaeresis tell the two families apart: LowerCase and UpperCase
    // leave them alone, while the Ansi versions change them.
    const String text = QStringLiteral("Ab\u00c4\u00e4 1Z");
    EXPECT_EQ(LowerCase(text), QStringLiteral("ab\u00c4\u00e4 1z"));
    EXPECT_EQ(UpperCase(text), QStringLiteral("AB\u00c4\u00e4 1Z"));
    EXPECT_EQ(AnsiLowerCase(text), QStringLiteral("ab\u00e4\u00e4 1z"));
    EXPECT_EQ(AnsiUpperCase(text), QStringLiteral("AB\u00c4\u00c4 1Z"));
}

// Lowers as AnsiLowerCase did with the locale of the object's creation.
TEST_F(SysUtils, LocaleLoweringKeepsTheLocaleItWasBuiltWith)
{
    // A default-constructed QLocale copies the current default, which is put back further down.
    const QLocale saved;
    // Letters whose lowering is special: the dotted capital I, a sigma at the end of a word, and
    // the capital sharp s.
    const String texts[] = {"DIYARBAKIR \u0130", "\u039F\u0394\u039F\u03A3 X", "STRA\u1E9EE", ""};
    for (const char *name : {"en_US", "tr_TR", "el_GR"}) {
        QLocale::setDefault(QLocale(name));
        const TLocaleLowering lowering;
        // Must be filled before the default changes, because AnsiLowerCase follows the default of
        // the moment.
        std::vector<String> expected;
        for (const String &text : texts)
            expected.push_back(AnsiLowerCase(text));
        EXPECT_TRUE(lowering.IsCurrent()) << name;
        // Picks a default that differs from the one under test, so IsCurrent has to turn false.
        QLocale::setDefault(QLocale(name == std::string("tr_TR") ? "en_US" : "tr_TR"));
        EXPECT_FALSE(lowering.IsCurrent()) << name;
        for (std::size_t i = 0; i < std::size(texts); ++i)
            EXPECT_EQ(lowering.Lower(texts[i]), expected[i]) << name << " " << utf8(texts[i]);
    }
    QLocale::setDefault(QLocale("tr_TR"));
    const TLocaleLowering turkish;
    QLocale::setDefault(saved);
    EXPECT_EQ(turkish.Lower(u"I\u0130"), QStringLiteral("\u0131i"));
    // A new object, in contrast, takes the restored default.
    EXPECT_EQ(TLocaleLowering().Lower(u"I\u0130"), AnsiLowerCase("I\u0130"));
}

TEST_F(SysUtils, LocaleLoweringServesSeveralThreadsAtOnce)
{
    const TLocaleLowering lowering;
    // The long text makes it likely that calls in different threads overlap.
    const String text = String("ISTANBUL \u0130stanbul \u03A3\u039F\u03A6\u039F\u03A3 ").repeated(50);
    const String expected = AnsiLowerCase(text);
    // Each thread counts in its own element, so no lock is needed. The vector must keep its size
    // while the threads hold references into it.
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int &count : wrong)
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i)
                count += lowering.Lower(text) != expected;
        });
    // The counts may be read only after joining, and destroying a thread that was not joined would
    // end the program.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST_F(SysUtils, PosAndCopyCountFromOne)
{
    // Positions start at 1, which leaves 0 free to mean "not found"; an empty search text also
    // gives 0.
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("abc", "abc"), 1);
    EXPECT_EQ(Pos("bc", "abcbc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("abcd", "abc"), 0);

    // An index below 1 counts as 1 without shortening the count, so (-3, 2) still gives "ab". A
    // count past the end is cut, so (5, 10) gives "ef", and a start beyond the text or a count of
    // 0 or less gives empty text.
    const struct {
        int32 index;
        int32 count;
        const char *expected;
    } cases[] = {
        {1, 3, "abc"}, {2, 3, "bcd"}, {5, 10, "ef"}, {6, 1, "f"}, {7, 1, ""}, {100, 1, ""},
        {0, 2, "ab"}, {-3, 2, "ab"}, {2, 0, ""}, {2, -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8(Copy("abcdef", c.index, c.count)), c.expected) << c.index << "," << c.count;
}
} // namespace
