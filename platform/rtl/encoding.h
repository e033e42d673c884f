#pragma once
// Text encodings: conversion between bytes and Strings, the byte-order mark of
// each encoding, and a stateful decoder for text that arrives in chunks.
#include <memory>
#include <vector>

#include "platform/rtl/types.h"

using TBytes = std::vector<Byte>;

// Decodes a byte stream chunk by chunk: a multi-byte sequence cut by the end
// of one chunk is completed by the next.
class TTextDecoder {
public:
    virtual ~TTextDecoder() = default;
    // Room in `out` that Decode of `size` bytes and a Finish after it need.
    virtual std::size_t MaxChars(std::size_t size) const = 0;
    // Appends the characters of the bytes at `out`; returns the end written.
    virtual char16_t *Decode(const Byte *data, std::size_t size, char16_t *out) = 0;
    // Ends the stream: a sequence left open becomes U+FFFD.
    virtual char16_t *Finish(char16_t *out) = 0;
};

class TEncoding {
public:
    virtual ~TEncoding() = default;

    String GetString(const TBytes &bytes) const;
    String GetString(const Byte *data, std::size_t size) const;
    virtual TBytes GetBytes(const String &text) const = 0;
    // The byte-order mark written before the text; empty for the 8-bit encodings.
    virtual TBytes GetPreamble() const = 0;
    virtual std::unique_ptr<TTextDecoder> NewDecoder() const = 0;

    // The encoding whose byte-order mark starts the data (UTF-8, UTF-16 LE,
    // UTF-16 BE), or nullptr.
    static const TEncoding *FromPreamble(const Byte *data, std::size_t size);
    // True when the data starts with this encoding's byte-order mark.
    bool StartsWithPreamble(const Byte *data, std::size_t size) const;

    // Bytes above 127 read as "?"; characters above 127 are written as "?".
    static const TEncoding *ASCII();
    // Windows-1252; all 256 bytes are mapped, the five undefined ones to
    // their C1 control code points.
    static const TEncoding *ANSI();
    // Invalid and cut sequences read as U+FFFD, one per byte (as Qt decodes).
    static const TEncoding *UTF8();
    // UTF-16 little-endian.
    static const TEncoding *Unicode();
    static const TEncoding *BigEndianUnicode();
    // The system's ANSI code page.
    static const TEncoding *Default();
};
