/*
 * Keeps each message twice, as a String for Message and as UTF-8 for what, and derives the
 * specific classes through a macro that only inherits the constructors.
 */
#pragma once
// The run-time layer's exception classes. Every error the layer raises is an
// Exception whose Message says what went wrong.
#include <exception>
#include <string>

#include "platform/rtl/types.h"

class Exception : public std::exception {
public:
    explicit Exception(const String &message);
    const String &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    // Converted once at construction, so the pointer that what returns stays valid for as long as
    // the exception object lives unchanged.
    std::string FUtf8;
};

#define GANTROVE_EXCEPTION(Name, Base)                          \
    class Name : public Base {                                  \
    public:                                                     \
        using Base::Base;                                       \
    };

// A handler for EStreamError also catches the open, create, write and read errors derived from it
// below.
GANTROVE_EXCEPTION(EConvertError, Exception)
GANTROVE_EXCEPTION(EInOutError, Exception)
GANTROVE_EXCEPTION(EStreamError, Exception)
GANTROVE_EXCEPTION(EFOpenError, EStreamError)
GANTROVE_EXCEPTION(EFCreateError, EStreamError)
GANTROVE_EXCEPTION(EWriteError, EStreamError)
GANTROVE_EXCEPTION(EReadError, EStreamError)
GANTROVE_EXCEPTION(EIniFileException, Exception)
GANTROVE_EXCEPTION(EMaskException, Exception)
GANTROVE_EXCEPTION(EStringListError, Exception)
GANTROVE_EXCEPTION(EThread, Exception)
GANTROVE_EXCEPTION(EArgumentException, Exception)

#undef GANTROVE_EXCEPTION
