#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/masks.h"

namespace {

struct MaskCase {
    const char16_t *name;
    const char16_t *mask;
    bool caseSensitive;
    bool expected;
};

// Builds the text shown when a row fails. Case sensitivity is mentioned only where it is switched
// on.
std::string describe(const MaskCase &c)
{
    return String::fromUtf16(c.name).toStdString() + " against " + String::fromUtf16(c.mask).toStdString()
           + (c.caseSensitive ? " (case sensitive)" : "");
}

TEST(MatchesMask, FollowsEveryMaskRule)
{
    const MaskCase cases[] = {
        // literal characters and whole-name coverage
        {u"readme.txt", u"readme.txt", false, true},
        {u"readme.txt", u"readme", false, false},
        {u"readme", u"readme.txt", false, false},
        {u"", u"", false, true},
        {u"a", u"", false, false},
        // asterisk: any run, the empty one included
        {u"", u"*", false, true},
        {u"anything at all", u"*", false, true},
        {u"report.txt", u"*.txt", false, true},
        {u"report.txt.bak", u"*.txt", false, false},
        {u".txt", u"*.txt", false, true},
        {u"Makefile", u"*.*", false, false},
        {u"a.b", u"*.*", false, true},
        {u"abcabd", u"*abd", false, true}, // needs a second try of the asterisk
        {u"abcab", u"a*b*b", false, true},
        {u"abcabc", u"a*b*b", false, false},
        {u"abbb", u"a**b", false, true},
        {u"old.txt", u"old*", false, true},
        {u"bold.txt", u"old*", false, false},
        // question mark: exactly one character
        {u"a1c", u"a?c", false, true},
        {u"ac", u"a?c", false, false},
        {u"a12c", u"a?c", false, false},
        {u"x", u"?", false, true},
        {u"", u"?", false, false},
        {u"\U0001F600.txt", u"?.txt", false, true}, // a pair of surrogates is one character
        // sets and ranges
        {u"b.txt", u"[abc].txt", false, true},
        {u"d.txt", u"[abc].txt", false, false},
        {u"m", u"[a-z]", false, true},
        {u"5", u"[a-z]", false, false},
        {u"7", u"[0-35-9]", false, true},
        {u"4", u"[0-35-9]", false, false},
        {u"-", u"[a-]", false, true},
        {u"-", u"[-a]", false, true},
        {u"a", u"[z-a]", false, false},
        {u"]", u"[]]", false, false}, // "[]" is the empty set, then a literal ']'
        {u"x]", u"[!]]", false, true},
        // negated sets
        {u"d", u"[!abc]", false, true},
        {u"a", u"[!abc]", false, false},
        {u"5", u"[!a-z]", false, true},
        {u"", u"[!a]", false, false},
        {u"file1.log", u"file[!0-9].log", false, false},
        {u"fileX.log", u"file[!0-9].log", false, true},
        // a closing bracket outside a set stands for itself
        {u"a]", u"a]", false, true},
        // case: ignored unless asked
        {u"README.TXT", u"*.txt", false, true},
        {u"README.TXT", u"*.txt", true, false},
        {u"readme.txt", u"*.txt", true, true},
        {u"\u00c9T\u00c9", u"\u00e9t\u00e9", false, true},
        {u"\u00c9T\u00c9", u"\u00e9t\u00e9", true, false},
        {u"Q", u"[a-z]", false, true},
        {u"Q", u"[a-z]", true, false},
        {u"q", u"[A-Z]", false, true},
        {u"Q", u"[!a-z]", false, false},
        {u"Q", u"[!a-z]", true, true},
        // letters outside ASCII whose folded case is an ASCII letter
        {u"\u212Aconfig", u"Kconfig*", false, true}, // Kelvin sign
        {u"\u212Aconfig", u"Kconfig*", true, false},
        {u"Make\u017Fs", u"*ss", false, true}, // long s
        {u"Make\u017Fs", u"*ss", true, false},
        // names that were not UTF-8 carry lone surrogates; they match like any character
        {u"a\xdce9.txt", u"a?.txt", false, true},
        {u"a\xdce9.txt", u"a\xdce9.txt", true, true},
    };
    for (const auto &c : cases) {
        const String name = String::fromUtf16(c.name);
        const String mask = String::fromUtf16(c.mask);
        EXPECT_EQ(MatchesMask(name, mask, c.caseSensitive), c.expected) << describe(c);
        EXPECT_EQ(TMask(mask, c.caseSensitive).Matches(name), c.expected) << describe(c);
    }
}

// A compiled mask takes shortcuts for a literal text with asterisks on one
// side or none; MatchesMask walks every mask token by token. Both agree on
// every pair of these masks and names, in both case modes.
TEST(MatchesMask, CompiledShortcutsAgreeWithTheFullWalk)
{
    const char16_t *masks[] = {
        u"*.c", u"*.C", u"*.h", u"Makefile", u"makefile", u"Kconfig*", u"kconfig*", u"*", u"**", u"***.c",
        u"", u"a", u"*a*", u"*.*", u"a*b", u"?", u"*?", u"?*", u"a?c", u"*.[ch]", u"[abc]*", u"a]", u"*]",
        u"!*", u"*-", u"*ss", u"K*", u"*\u212A", u"\u00e9t\u00e9", u"*\U0001F600", u"\U0001F600*",
        u"*\xd83d", u"*\xde00", u"\xde00*", u"*\xdce9.txt",
    };
    const char16_t *names[] = {
        u"", u"a", u"A", u"c", u".c", u"main.c", u"MAIN.C", u"main.cc", u"main.h", u"Makefile", u"MAKEFILE",
        u"Makefile.bak", u"xMakefile", u"Kconfig", u"Kconfig.debug", u"kconfig", u"\u212Aconfig", u"xs",
        u"x\u017F\u017F", u"\u00c9T\u00c9", u"a\U0001F600", u"\U0001F600b", u"\xd83d", u"x\xd83d",
        u"a\xde00", u"\xd83d\xde00", u"\xde00\xde00", u"a]", u"-", u"!x", u"abc", u"a\xdce9.txt",
    };
    for (const char16_t *maskText : masks) {
        for (const bool caseSensitive : {false, true}) {
            const String mask = String::fromUtf16(maskText);
            const TMask compiled(mask, caseSensitive);
            for (const char16_t *nameText : names) {
                const String name = String::fromUtf16(nameText);
                EXPECT_EQ(compiled.Matches(name), MatchesMask(name, mask, caseSensitive))
                    << describe({nameText, maskText, caseSensitive, false});
            }
        }
    }
}

TEST(MatchesMask, IsCaseInsensitiveByDefault)
{
    EXPECT_TRUE(MatchesMask("A.TXT", "*.txt"));
    EXPECT_TRUE(TMask("*.txt").Matches("A.TXT"));
}

TEST(MatchesMask, CompiledMaskMatchesManyNames)
{
    // The mask is const and serves several names in a row, so a match or a miss must leave nothing
    // behind that changes the next answer. "main.H" matches because case is ignored by default.
    const TMask mask("*.[ch]");
    EXPECT_TRUE(mask.Matches("main.c"));
    EXPECT_TRUE(mask.Matches("main.H"));
    EXPECT_FALSE(mask.Matches("main.cpp"));
    EXPECT_TRUE(mask.Matches("x.h"));
}

TEST(MatchesMask, RejectsAnUnclosedBracketNamingTheMask)
{
    // In "a[b]c[" the first set is closed and only the last bracket is open, so finding one valid
    // set must not end the check.
    for (const char *mask : {"[abc", "*.[ch", "a[b]c[", "[!"}) {
        try {
            MatchesMask("abc", mask);
            ADD_FAILURE() << "no exception for " << mask;
        } catch (const EMaskException &e) {
            EXPECT_TRUE(e.Message().contains(String("\"") + mask + "\"")) << e.Message().toStdString();
        }
        // The compiled form has to refuse the mask on construction, before any name is given. The
        // braces matter: TMask(mask) as a statement would declare a new variable called mask.
        EXPECT_THROW(TMask{mask}, EMaskException) << mask;
    }
}

TEST(MatchesMask, RejectsAMalformedMaskEvenWhenTheNameFailsEarlier)
{
    // The empty name already fails at the literal 'x', yet the open bracket behind it must still
    // be reported. Whether a mask is valid therefore does not depend on the name.
    EXPECT_THROW(MatchesMask("", "x[a"), EMaskException);
}

} // namespace
