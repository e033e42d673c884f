#pragma once
// The unit of a size limit, "Byte" to "Yottabyte (YB)", each entry 1024
// times the one before; the chosen unit is ItemIndex.
#include "components/tbwcombobox_class.h"

class TbwComboBoxSizeUnit : public TbwComboBox {
    FMX_CLASS(TbwComboBoxSizeUnit)

public:
    // Holds the nine units with "Byte" chosen. A form that stores the
    // entries replaces them, so it holds nine as well.
    explicit TbwComboBoxSizeUnit(TComponent *owner);

    // A value in the chosen unit as bytes, kilobytes, megabytes and
    // gigabytes, by exact powers of 1024; bytes become kilobytes by integer
    // division. With no unit chosen ToBytes and ToKilobytes give the value
    // itself, and ToMegabytes and ToGigabytes take it as one step below bytes.
    double ToBytes(int32 value) const;
    double ToKilobytes(int32 value) const;
    double ToMegabytes(int32 value) const;
    double ToGigabytes(int32 value) const;
};
