#pragma once
// The root classes. Every class of the layer and every class of the program
// that a form resource names carries a metaclass: FMX_CLASS in the class body
// declares it, FMX_REGISTER_CLASS in the class's .cpp defines it with the
// parent class and the published properties (see published.h).
#include "platform/rtl/types.h"

class TMetaClass;

#define FMX_CLASS(Class)                                                  \
public:                                                                   \
    static const TMetaClass Meta;                                         \
    const TMetaClass &ClassType() const override { return Meta; }

class TObject {
public:
    static const TMetaClass Meta;

    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;

    virtual const TMetaClass &ClassType() const { return Meta; }
    String ClassName() const;
    bool InheritsFrom(const TMetaClass &ancestor) const;
};

// An object whose state can be copied into another with Assign.
class TPersistent : public TObject {
    FMX_CLASS(TPersistent)

public:
    // Raises EConvertError unless the class knows how to copy source.
    virtual void Assign(const TPersistent *source);
};
