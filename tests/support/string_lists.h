#pragma once
// Building and reading string lists in tests.
#include <QStringList>

#include "platform/rtl/classes.h"

namespace testenv {
inline TStringList listOf(const QStringList &lines)
{
    TStringList list;
    for (const String &line : lines)
        list.Add(line);
    return list;
}

inline QStringList linesOf(const TStrings &list)
{
    QStringList lines;
    for (int32 i = 0; i < list.Count(); ++i)
        lines << list[i];
    return lines;
}
} // namespace testenv
