#pragma once
// Shared by the tests of the framework layer.
#include <QString>

#include <ostream>

// Lets GoogleTest print texts in its messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
