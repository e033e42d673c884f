/*
 * Answers questions about an object's class through the virtual ClassType(), so the result is that
 * of its actual class, and gives Assign a default that always raises.
 */
#include "platform/fmx/object.h"

#include "platform/fmx/published.h"

const TMetaClass TObject::Meta("TObject", nullptr, nullptr, nullptr);

String TObject::ClassName() const
{
    return ClassType().ClassName();
}

bool TObject::InheritsFrom(const TMetaClass &ancestor) const
{
    return ClassType().InheritsFrom(ancestor);
}

FMX_REGISTER_CLASS(TPersistent, TObject);

// Reached when no subclass override handles the source; a null source is named "nil" in the
// message.
void TPersistent::Assign(const TPersistent *source)
{
    const String sourceName = source ? source->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}
