/*
 * Builds an exception's two texts, the String and its UTF-8 copy.
 */
#include "platform/rtl/exceptions.h"

Exception::Exception(const String &message)
    : FMessage(message), FUtf8(message.toStdString())
{
}
