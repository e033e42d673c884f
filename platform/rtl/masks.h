#pragma once
// File-name masks: '*' any run of characters, '?' exactly one character,
// '[set]' one character of the set ('a-z' a range, '[!set]' the complement);
// every other character stands for itself. A mask covers the whole name.
// Letters compare without regard to case unless asked otherwise.
#include <string>

#include "platform/rtl/types.h"

// A mask checked once and matched against many names without allocating.
class TMask {
public:
    // Raises EMaskException, naming the mask, when a '[' is never closed.
    explicit TMask(const String &mask, bool caseSensitive = false);

    bool Matches(const String &name) const;

private:
    // A mask that is one literal text, with asterisks before or after it or
    // neither, is matched by comparing that text alone.
    enum class TShape { Literal, Prefix, Suffix, General };

    bool HasText(const String &name, bool atEnd) const;

    String FMask;
    bool FCaseSensitive;
    TShape FShape = TShape::General;
    std::u32string FText; // the literal's characters, case-folded unless case counts
};

// One-off match; raises EMaskException for a malformed mask.
bool MatchesMask(const String &name, const String &mask, bool caseSensitive = false);
