/*
 * Fills the box with its units and converts by the distance between the chosen index and the
 * target unit's index: 0 for bytes, 1 for kilobytes, 2 for megabytes, 3 for gigabytes. The order
 * of unitNames is therefore part of the arithmetic.
 */
#include "components/tbwcomboboxsizeunit_class.h"

FMX_REGISTER_CLASS(TbwComboBoxSizeUnit, TbwComboBox);

namespace {
const char *const unitNames[] = {"Byte",          "Kilobyte (KB)", "Megabyte (MB)",
                                 "Gigabyte (GB)", "TeraByte (TB)", "Petabyte (PB)",
                                 "Exabyte (EB)",  "Zettabyte (ZB)", "Yottabyte (YB)"};

// value x 1024^steps, one exact factor at a time: 1024 up, 1/1024 down.
double scaled(int32 value, int steps)
{
    // The value becomes a double before it is scaled, so large units can't overflow int32.
    double result = value;
    for (; steps > 0; --steps)
        result *= 1024.0;
    for (; steps < 0; ++steps)
        result *= 0.0009765625;
    return result;
}
} // namespace

TbwComboBoxSizeUnit::TbwComboBoxSizeUnit(TComponent *owner)
    : TbwComboBox(owner)
{
    for (const char *name : unitNames)
        Items()->Add(name);
    SetItemIndex(0);
}

double TbwComboBoxSizeUnit::ToBytes(int32 value) const
{
    return ItemIndex() < 0 ? value : scaled(value, ItemIndex());
}

double TbwComboBoxSizeUnit::ToKilobytes(int32 value) const
{
    switch (ItemIndex()) {
    case -1:
        return value;
    case 0:
        // The remainder is dropped: 1536 bytes give 1, not 1.5.
        return double(value / 1024);
    default:
        return scaled(value, ItemIndex() - 1);
    }
}

double TbwComboBoxSizeUnit::ToMegabytes(int32 value) const
{
    // With "Gigabyte (GB)" chosen, index 3, one step up remains, so 5 becomes 5120.
    return scaled(value, ItemIndex() - 2);
}

double TbwComboBoxSizeUnit::ToGigabytes(int32 value) const
{
    return scaled(value, ItemIndex() - 3);
}
