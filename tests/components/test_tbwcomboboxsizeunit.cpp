/*
 * Checks a combo box that offers byte units and converts a whole number from the chosen unit to
 * bytes, kilobytes, megabytes or gigabytes. The conversions depend on the selected index alone, so
 * the tests pick a unit by index and then convert. Filling matters too: the constructor adds the
 * nine entries itself, and a form that stores the same list must not double them.
 */
#include <gtest/gtest.h>

#include "components/tbwcomboboxsizeunit_class.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
const char *const units[] = {"Byte",          "Kilobyte (KB)", "Megabyte (MB)",  "Gigabyte (GB)", "TeraByte (TB)",
                             "Petabyte (PB)", "Exabyte (EB)",  "Zettabyte (ZB)", "Yottabyte (YB)"};

// The values equal the item indexes, from Byte at 0 to YB at 8, so they can go straight to
// SetItemIndex. None is -1, the index for no selection.
enum Unit { None = -1, Byte, KB, MB, GB, TB, PB, EB, ZB, YB };

TEST(TbwComboBoxSizeUnit, HoldsTheNineUnitsWithByteChosen)
{
    TbwComboBoxSizeUnit box(nullptr);
    ASSERT_EQ(box.Count(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(box.Items()->Strings(i), units[i]);
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.StyleLookup(), "comboeditstyle");
    // Moves away from Byte first, so that SelectFirstItem has a change to make.
    box.SetItemIndex(4);
    EXPECT_EQ(box.SelectFirstItem(), 0);
    EXPECT_EQ(box.ItemIndex(), 0);
}

TEST(TbwComboBoxSizeUnit, ConvertsByExactPowersOf1024)
{
    using Convert = double (TbwComboBoxSizeUnit::*)(int32) const;
    // ToKilobytes drops the fraction towards zero: 1023 bytes give 0 and -1500 give -1.
    // ToMegabytes and ToGigabytes keep it: 1500 KB give 1.46484375 MB. With None, ToBytes and
    // ToKilobytes return the number as it is, but the other two divide by 1024 once more than for
    // Byte: 1073741824 gives 1 in ToMegabytes, not 1024.
    struct Case {
        Convert convert;
        Unit unit;
        int32 value;
        double expected;
    } cases[] = {
        {&TbwComboBoxSizeUnit::ToBytes, Byte, 5, 5},
        {&TbwComboBoxSizeUnit::ToBytes, KB, 5, 5120},
        {&TbwComboBoxSizeUnit::ToBytes, GB, 5, 5368709120.0},
        {&TbwComboBoxSizeUnit::ToBytes, YB, 1, 1208925819614629174706176.0},
        {&TbwComboBoxSizeUnit::ToBytes, KB, -3, -3072},
        {&TbwComboBoxSizeUnit::ToBytes, None, 77, 77},
        {&TbwComboBoxSizeUnit::ToKilobytes, Byte, 1023, 0},
        {&TbwComboBoxSizeUnit::ToKilobytes, Byte, -1500, -1},
        {&TbwComboBoxSizeUnit::ToKilobytes, MB, 7, 7168},
        {&TbwComboBoxSizeUnit::ToKilobytes, KB, 7, 7},
        {&TbwComboBoxSizeUnit::ToKilobytes, None, 7, 7},
        {&TbwComboBoxSizeUnit::ToKilobytes, YB, 0, 0},
        {&TbwComboBoxSizeUnit::ToMegabytes, KB, 1500, 1.46484375},
        {&TbwComboBoxSizeUnit::ToMegabytes, GB, 3, 3072},
        {&TbwComboBoxSizeUnit::ToMegabytes, MB, 3, 3},
        {&TbwComboBoxSizeUnit::ToMegabytes, None, 1073741824, 1},
        {&TbwComboBoxSizeUnit::ToGigabytes, GB, 5, 5},
        {&TbwComboBoxSizeUnit::ToGigabytes, TB, 5, 5120},
        {&TbwComboBoxSizeUnit::ToGigabytes, MB, 5, 0.0048828125},
        {&TbwComboBoxSizeUnit::ToGigabytes, Byte, 1073741824, 1},
        {&TbwComboBoxSizeUnit::ToGigabytes, None, 1073741824, 0.0009765625},
    };
    TbwComboBoxSizeUnit box(nullptr);
    for (const Case &c : cases) {
        box.SetItemIndex(c.unit);
        // Exact comparison of doubles is sound here: the expected values are small whole numbers
        // scaled by powers of two, which a double holds without rounding, even 2^80 for one
        // yottabyte.
        EXPECT_EQ((box.*c.convert)(c.value), c.expected) << "unit " << c.unit << ", value " << c.value;
    }
}

// The constructor has already filled the list when the reader reaches Items.Strings, so the stored
// strings must replace the entries instead of following them.
TEST(TbwComboBoxSizeUnit, FormWithTheStoredEntriesHoldsNineNotEighteen)
{
    TForm form(nullptr);
    ReadComponentText(form, R"(object Form1: TForm
  object pComboBoxMinimunFileSize: TbwComboBoxSizeUnit
    Items.Strings = (
      'Byte'
      'Kilobyte (KB)'
      'Megabyte (MB)'
      'Gigabyte (GB)'
      'TeraByte (TB)'
      'Petabyte (PB)'
      'Exabyte (EB)'
      'Zettabyte (ZB)'
      'Yottabyte (YB)')
    ItemIndex = 0
    StyleLookup = 'comboeditstyle'
  end
end
)",
                      "sizeunit.fmx");
    auto *box = dynamic_cast<TbwComboBoxSizeUnit *>(form.FindComponent("pComboBoxMinimunFileSize"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Count(), 9);
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->Items()->Strings(8), "Yottabyte (YB)");
}
} // namespace
