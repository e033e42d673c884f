#include <gtest/gtest.h>

#include "platform/rtl/compare.h"

namespace {
int sign(int v) { return (v > 0) - (v < 0); }

struct CompareCase {
    const char16_t *a;
    const char16_t *b;
    int expected;
};

TEST(AnsiCompareStr, OrdersCaseSensitivelyUnderTheLocale)
{
    const CompareCase cases[] = {
        {u"", u"", 0},
        {u"", u"a", -1},
        {u"a", u"", 1},
        {u"", u" ", -1},
        {u"abc", u"abc", 0},
        {u"a", u"b", -1},
        {u"a", u"A", -1},      // lower case first, as the user's locale orders it
        {u"a", u"B", -1},      // letters before case: not code-unit order
        {u"B", u"a", 1},
        {u"\u00e9", u"f", -1}, // accented e sorts with e, not after z
        {u"abc", u"abd", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sign(AnsiCompareStr(String::fromUtf16(c.a), String::fromUtf16(c.b))), c.expected)
            << String::fromUtf16(c.a).toStdString() << " vs " << String::fromUtf16(c.b).toStdString();
}
} // namespace
