/*
 * Keeps the metaclasses by name and searches what they publish. Constructing a TMetaClass enters
 * it in the registry, where Find gets it back; the other lookups go through its own table and then
 * those of its parents. GetPropText builds on them to follow a dotted path from object to object
 * and write the last property as text.
 */
#include "platform/fmx/published.h"

#include <QHash>

#include <cstdio>
#include <cstdlib>

#include "platform/fmx/component.h"

namespace {
// Metaclasses are static objects spread over many .cpp files; the first one constructed builds the
// registry, whatever the order.
QHash<String, const TMetaClass *> &classRegistry()
{
    static QHash<String, const TMetaClass *> registry;
    return registry;
}

template <class Entry>
const Entry *findByName(const std::vector<Entry> &entries, const String &name)
{
    for (const Entry &e : entries)
        if (e.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// Bit n stands for the member with value n: bits 5 (binary 101) give the names of 0 and 2, and no
// bits give "[]". A set bit without a name raises EPropertyError.
String setText(const TEnumInfo &names, uint64 bits)
{
    QStringList members;
    for (int bit = 0; bit < 64; ++bit)
        if (bits & (uint64(1) << bit))
            members << names.NameOf(bit);
    return "[" + members.join(", ") + "]";
}
} // namespace

TEnumInfo::TEnumInfo(const char *typeName, std::vector<std::pair<int64, String>> names)
    : FTypeName(String::fromLatin1(typeName)), FNames(std::move(names))
{
}

std::optional<int64> TEnumInfo::ValueOf(const String &name) const
{
    for (const auto &[value, text] : FNames)
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

std::optional<String> TEnumInfo::FindName(int64 value) const
{
    // Where several names share a value, the first in the list is the one written.
    for (const auto &[v, text] : FNames)
        if (v == value)
            return text;
    return std::nullopt;
}

String TEnumInfo::NameOf(int64 value) const
{
    if (auto name = FindName(value))
        return *name;
    throw EPropertyError(QString("%1 has no name for the value %2").arg(FTypeName).arg(value));
}

const TEnumInfo &AlphaColorNames()
{
    static const TEnumInfo names("TAlphaColor", {
                                                    {claNull, "claNull"},
                                                    {claBlack, "claBlack"},
                                                    {claWhite, "claWhite"},
                                                    {claRed, "claRed"},
                                                    {claLime, "claLime"},
                                                    {claBlue, "claBlue"},
                                                    {claYellow, "claYellow"},
                                                    {claGray, "claGray"},
                                                    {claSilver, "claSilver"},
                                                    {claLightskyblue, "claLightskyblue"},
                                                });
    return names;
}

bool TPropInfo::IsReadOnly() const
{
    switch (Kind) {
    case TPropKind::Float:
        return !SetFloat;
    case TPropKind::String:
        return !SetString;
    case TPropKind::Component:
        return !SetComponent;
    case TPropKind::Object:
    case TPropKind::Strings:
    case TPropKind::Collection:
        // These are filled in place and never replaced as a whole, so they count as read-only even
        // though Strings has SetLines.
        return true;
    case TPropKind::Event:
        return !SetEvent;
    default:
        // The remaining kinds, Integer, Boolean, Enum, Set and Color, share the int64 accessors.
        return !SetOrdinal;
    }
}

TMetaClass::TMetaClass(const char *name, const TMetaClass *parent, TFactory factory, TPublish publish)
    : FName(String::fromLatin1(name)), FParent(parent), FFactory(factory), FPublish(std::move(publish))
{
    const String key = FName.toLower();
    if (classRegistry().contains(key)) {
        // Metaclasses are constructed before main, where nothing could catch an exception, so a
        // duplicate name ends the program with a message.
        std::fprintf(stderr, "class %s is registered twice\n", name);
        std::abort();
    }
    // The registry keeps this address, so the object must not move. Copying is deleted, and the
    // value Define returns is constructed directly in Class::Meta.
    classRegistry().insert(key, this);
}

bool TMetaClass::InheritsFrom(const TMetaClass &ancestor) const
{
    for (const TMetaClass *c = this; c; c = c->FParent)
        if (c == &ancestor)
            return true;
    return false;
}

TComponent *TMetaClass::Create(TComponent *owner) const
{
    // Define leaves the factory null for a class that is abstract, is no component or has no
    // constructor taking an owner.
    if (!FFactory)
        throw EPropertyError(FName + " cannot be created");
    return FFactory(owner);
}

const TClassTable &TMetaClass::Table() const
{
    // The lookups hand out pointers into these vectors, so nothing may be added once the table is
    // built.
    if (!FTable) {
        FTable.emplace();
        if (FPublish)
            FPublish(*FTable);
    }
    return *FTable;
}

const TPropInfo *TMetaClass::FindProperty(const String &name) const
{
    // The class itself is searched before its parents, so a property published again under the
    // same name hides the inherited one.
    for (const TMetaClass *c = this; c; c = c->FParent)
        if (const TPropInfo *p = findByName(c->Table().Properties, name))
            return p;
    return nullptr;
}

const TFieldInfo *TMetaClass::FindField(const String &name) const
{
    for (const TMetaClass *c = this; c; c = c->FParent)
        if (const TFieldInfo *f = findByName(c->Table().Fields, name))
            return f;
    return nullptr;
}

const TMethodInfo *TMetaClass::FindMethod(const String &name) const
{
    for (const TMetaClass *c = this; c; c = c->FParent)
        if (const TMethodInfo *m = findByName(c->Table().Methods, name))
            return m;
    return nullptr;
}

const TMetaClass *TMetaClass::Find(const String &name)
{
    return classRegistry().value(name.toLower(), nullptr);
}

String GetPropText(const TObject &object, const String &path)
{
    const QStringList parts = path.split('.');
    const TObject *target = &object;
    // For "Margins.Left" the first pass needs Margins to be of kind Object and moves target to it;
    // the second reads Left from there and returns.
    for (int i = 0; i < parts.size(); ++i) {
        const TPropInfo *prop = target->ClassType().FindProperty(parts[i]);
        if (!prop)
            throw EPropertyError("unknown property '" + parts[i] + "'");
        if (i + 1 < parts.size()) {
            if (prop->Kind != TPropKind::Object)
                throw EPropertyError("'" + parts[i] + "' has no properties");
            target = prop->GetObject(*target);
            continue;
        }
        switch (prop->Kind) {
        case TPropKind::Integer:
            return String::number(prop->GetOrdinal(*target));
        case TPropKind::Float:
            // Fifteen digits are as many as a double reliably holds, so a double of 0.1 reads
            // "0.1" without the noise of its binary form.
            return String::number(prop->GetFloat(*target), 'g', 15);
        case TPropKind::String:
            return prop->GetString(*target);
        case TPropKind::Boolean:
            return prop->GetOrdinal(*target) ? "True" : "False";
        case TPropKind::Enum:
            return prop->Enum->NameOf(prop->GetOrdinal(*target));
        case TPropKind::Set:
            return setText(*prop->Enum, uint64(prop->GetOrdinal(*target)));
        case TPropKind::Color: {
            const int64 color = prop->GetOrdinal(*target);
            // A colour without a name becomes eight digits: 0x0012AB34 gives "x0012AB34", with the
            // leading zeros put back by rightJustified.
            return AlphaColorNames().FindName(color).value_or(
                "x" + String::number(uint32(color), 16).toUpper().rightJustified(8, '0'));
        }
        case TPropKind::Component: {
            const TComponent *c = prop->GetComponent(*target);
            return c ? c->Name() : String();
        }
        default:
            // Object, Strings, Collection and Event have no single text and go on to the throw
            // below.
            break;
        }
        throw EPropertyError("'" + parts[i] + "' has no text form");
    }
    throw EPropertyError("empty property path");
}
