#pragma once
// Basic types of the run-time layer: the string type and the fixed-size
// integers and pointers the program's interfaces are written in.
#include <QString>
#include <cstdint>

using String = QString;
using WideChar = char16_t;

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using Byte = std::uint8_t;
using Pointer = void *;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;
