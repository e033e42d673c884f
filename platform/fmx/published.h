#pragma once
// Published properties, fields and methods, and the metaclasses that carry
// them. Each class defines its metaclass once, in its own .cpp:
//
//   FMX_REGISTER_CLASS(TLabel, TStyledControl, [](TPublisher<TLabel> &p) {
//       p.Property("Text", &TLabel::Text, &TLabel::SetText);
//       p.Property("TextSettings", &TLabel::TextSettings);
//       p.Event("OnClick", &TLabel::OnClick);
//   });
//
// The table is built once, on first use; a lookup walks up to the parent
// classes. A form class publishes its component fields and its handlers with
// p.Field and p.Method; the form reader binds them by name.
#include <any>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/fmx/events.h"
#include "platform/fmx/object.h"
#include "platform/rtl/exceptions.h"

class TComponent;
class TCollection;
class TStrings;

// A value that does not fit a property, or a property that cannot be used
// the way it was asked; the form reader adds where it happened.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// The one name table of an enumeration, used to read and to write its
// values. Declare it next to the enumeration:
//   inline const TEnumInfo &EnumNames(TAlignLayout)
//   { static const TEnumInfo t = EnumTable<TAlignLayout>("TAlignLayout", {...}); return t; }
class TEnumInfo {
public:
    TEnumInfo(const char *typeName, std::vector<std::pair<int64, String>> names);

    const String &TypeName() const { return FTypeName; }
    // Names compare without regard to case, as identifiers do.
    std::optional<int64> ValueOf(const String &name) const;
    std::optional<String> FindName(int64 value) const;
    // The name of a value; raises EPropertyError for a value without one.
    String NameOf(int64 value) const;

private:
    String FTypeName;
    std::vector<std::pair<int64, String>> FNames;
};

template <typename E>
TEnumInfo EnumTable(const char *typeName, std::initializer_list<std::pair<E, const char *>> names)
{
    std::vector<std::pair<int64, String>> list;
    for (const auto &[value, name] : names)
        list.emplace_back(int64(value), String::fromLatin1(name));
    return TEnumInfo(typeName, std::move(list));
}

// The colour names a resource may use (claWhite); other colours are
// written xAARRGGBB.
const TEnumInfo &AlphaColorNames();

enum class TPropKind { Integer, Float, String, Boolean, Enum, Set, Color, Component, Object, Strings, Collection, Event };

// A published method of a form, as p.Method registers it: its signature and
// a call that takes the instance first.
struct TMethodInfo {
    String Name;
    const std::type_info *Signature;
    std::any Invoker; // std::function<void(TObject *, Args...)>
};

// One published property. Only the accessors of its kind are set; a property
// without a setter is read-only.
struct TPropInfo {
    TPropInfo(const char *name, TPropKind kind) : Name(String::fromLatin1(name)), Kind(kind) {}

    String Name;
    TPropKind Kind;
    const TEnumInfo *Enum = nullptr;           // Enum and Set
    const TMetaClass *Class = nullptr;         // Component: the class a reference must have
    const std::type_info *Signature = nullptr; // Event
    std::function<int64(const TObject &)> GetOrdinal;
    std::function<void(TObject &, int64)> SetOrdinal;
    std::function<double(const TObject &)> GetFloat;
    std::function<void(TObject &, double)> SetFloat;
    std::function<String(const TObject &)> GetString;
    std::function<void(TObject &, const String &)> SetString;
    std::function<TComponent *(const TObject &)> GetComponent;
    std::function<void(TObject &, TComponent *)> SetComponent;
    std::function<TPersistent *(const TObject &)> GetObject;
    std::function<std::vector<String>(const TObject &)> GetLines; // Strings
    std::function<void(TObject &, const std::vector<String> &)> SetLines;
    std::function<TCollection *(const TObject &)> GetCollection;
    std::function<void(TObject &target, const TMethodInfo &method, TObject *instance)> SetEvent;
    std::function<bool(const TObject &)> IsEventSet;

    bool IsReadOnly() const;
};

// A published component field of a form.
struct TFieldInfo {
    String Name;
    const TMetaClass *Class;
    // False when the component is not of the field's class.
    std::function<bool(TObject &form, TComponent *component)> Assign;
};

struct TClassTable {
    std::vector<TPropInfo> Properties;
    std::vector<TFieldInfo> Fields;
    std::vector<TMethodInfo> Methods;
};

class TMetaClass {
public:
    using TFactory = TComponent *(*)(TComponent *owner);
    using TPublish = std::function<void(TClassTable &)>;

    // Registers the class under its name; the name must be new.
    TMetaClass(const char *name, const TMetaClass *parent, TFactory factory, TPublish publish);
    TMetaClass(const TMetaClass &) = delete;
    TMetaClass &operator=(const TMetaClass &) = delete;

    template <class C, class Parent, class F = std::nullptr_t>
    static TMetaClass Define(const char *name, F publish = nullptr);

    const String &ClassName() const { return FName; }
    const TMetaClass *ClassParent() const { return FParent; }
    bool InheritsFrom(const TMetaClass &ancestor) const;

    bool CanCreate() const { return FFactory != nullptr; }
    // Creates a component through the class's own constructor.
    TComponent *Create(TComponent *owner) const;

    // Lookups walk up to the parent classes; names compare without case.
    const TPropInfo *FindProperty(const String &name) const;
    const TFieldInfo *FindField(const String &name) const;
    const TMethodInfo *FindMethod(const String &name) const;

    // The registered class of that name, or null.
    static const TMetaClass *Find(const String &name);

private:
    const TClassTable &Table() const;

    String FName;
    const TMetaClass *FParent;
    TFactory FFactory;
    TPublish FPublish;
    mutable std::optional<TClassTable> FTable;
};

#define FMX_REGISTER_CLASS(Class, Parent, ...) \
    const TMetaClass Class::Meta = TMetaClass::Define<Class, Parent>(#Class __VA_OPT__(, ) __VA_ARGS__)

// The text of a property value, in the form the resource writes it; for
// tests and messages. The path may be dotted ("Margins.Left").
String GetPropText(const TObject &object, const String &path);

template <typename T>
struct IsTSet : std::false_type {};
template <typename E>
struct IsTSet<TSet<E>> : std::true_type {
    using Element = E;
};

template <class C>
class TPublisher {
public:
    explicit TPublisher(TClassTable &table) : FTable(table) {}

    // A value property: bool, integer, floating-point, String, an enumeration
    // with EnumNames, a TSet of one, or a pointer to a component class.
    template <class B1, class R, class B2, class P>
    void Property(const char *name, R (B1::*get)() const, void (B2::*set)(P))
    {
        static_assert(std::is_base_of_v<B1, C> && std::is_base_of_v<B2, C>);
        using V = std::remove_cvref_t<R>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<P>>, "getter and setter disagree on the type");
        TPropInfo info = ValueInfo<V>(name);
        AddAccessors<V>(info, [get](const TObject &o) -> V { return (static_cast<const C &>(o).*get)(); },
                        [set](TObject &o, const V &v) { (static_cast<C &>(o).*set)(v); });
        FTable.Properties.push_back(std::move(info));
    }

    // A colour (0xAARRGGBB) property; written as claName or xAARRGGBB.
    template <class B1, class B2>
    void Color(const char *name, TAlphaColor (B1::*get)() const, void (B2::*set)(TAlphaColor))
    {
        TPropInfo info(name, TPropKind::Color);
        info.GetOrdinal = [get](const TObject &o) { return int64((static_cast<const C &>(o).*get)()); };
        info.SetOrdinal = [set](TObject &o, int64 v) { (static_cast<C &>(o).*set)(TAlphaColor(v)); };
        FTable.Properties.push_back(std::move(info));
    }

    // An object the class owns and the resource fills: a TPersistent with
    // properties of its own (dotted names), a TStrings (Name.Strings = (...))
    // or a TCollection (Name = <item ... end>).
    template <class B1, class T>
    void Property(const char *name, T *(B1::*get)() const)
    {
        static_assert(std::is_base_of_v<B1, C>);
        TPropInfo info(name, TPropKind::Object);
        auto object = [get](const TObject &o) { return (static_cast<const C &>(o).*get)(); };
        if constexpr (std::is_base_of_v<TCollection, T>) {
            info.Kind = TPropKind::Collection;
            info.GetCollection = object;
        } else if constexpr (std::is_base_of_v<TStrings, T>) {
            info.Kind = TPropKind::Strings;
            info.GetLines = [object](const TObject &o) {
                const T *lines = object(o);
                std::vector<String> result;
                for (int32 i = 0; i < lines->Count(); ++i)
                    result.push_back(lines->Strings(i));
                return result;
            };
            info.SetLines = [object](TObject &o, const std::vector<String> &text) {
                T *lines = object(o);
                lines->Clear();
                for (const String &line : text)
                    lines->Add(line);
            };
        } else {
            static_assert(std::is_base_of_v<TPersistent, T>);
            info.GetObject = object;
        }
        FTable.Properties.push_back(std::move(info));
    }

    template <class B, class... A>
    void Event(const char *name, TMethod<A...> B::*field)
    {
        static_assert(std::is_base_of_v<B, C>);
        TPropInfo info(name, TPropKind::Event);
        info.Signature = &typeid(void(A...));
        info.SetEvent = [field](TObject &target, const TMethodInfo &method, TObject *instance) {
            auto call = std::any_cast<std::function<void(TObject *, A...)>>(method.Invoker);
            static_cast<C &>(target).*field = TMethod<A...>::Bind(
                instance, [call, instance](A... args) { call(instance, std::forward<A>(args)...); });
        };
        info.IsEventSet = [field](const TObject &o) { return (static_cast<const C &>(o).*field).Assigned(); };
        FTable.Properties.push_back(std::move(info));
    }

    template <class B, class T>
    void Field(const char *name, T *B::*field)
    {
        static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<TComponent, T>);
        FTable.Fields.push_back({String::fromLatin1(name), &T::Meta, [field](TObject &form, TComponent *component) {
                                     T *typed = dynamic_cast<T *>(component);
                                     if (!typed)
                                         return false;
                                     static_cast<C &>(form).*field = typed;
                                     return true;
                                 }});
    }

    template <class B, class... A>
    void Method(const char *name, void (B::*method)(A...))
    {
        static_assert(std::is_base_of_v<B, C>);
        std::function<void(TObject *, A...)> call = [method](TObject *self, A... args) {
            (static_cast<C *>(self)->*method)(std::forward<A>(args)...);
        };
        FTable.Methods.push_back({String::fromLatin1(name), &typeid(void(A...)), std::any(std::move(call))});
    }

private:
    template <class V>
    static TPropInfo ValueInfo(const char *name)
    {
        TPropInfo info(name, TPropKind::Integer);
        if constexpr (std::is_same_v<V, bool>)
            info.Kind = TPropKind::Boolean;
        else if constexpr (std::is_enum_v<V>) {
            info.Kind = TPropKind::Enum;
            info.Enum = &EnumNames(V{});
        } else if constexpr (std::is_floating_point_v<V>)
            info.Kind = TPropKind::Float;
        else if constexpr (std::is_same_v<V, String>)
            info.Kind = TPropKind::String;
        else if constexpr (IsTSet<V>::value) {
            info.Kind = TPropKind::Set;
            info.Enum = &EnumNames(typename IsTSet<V>::Element{});
        } else if constexpr (std::is_pointer_v<V>) {
            info.Kind = TPropKind::Component;
            info.Class = &std::remove_pointer_t<V>::Meta;
        } else
            static_assert(std::is_integral_v<V>, "no published kind for this type");
        return info;
    }

    template <class V, class Get, class Set>
    static void AddAccessors(TPropInfo &info, Get get, Set set)
    {
        if constexpr (std::is_floating_point_v<V>) {
            info.GetFloat = [get](const TObject &o) { return double(get(o)); };
            info.SetFloat = [set](TObject &o, double v) { set(o, V(v)); };
        } else if constexpr (std::is_same_v<V, String>) {
            info.GetString = get;
            info.SetString = set;
        } else if constexpr (IsTSet<V>::value) {
            info.GetOrdinal = [get](const TObject &o) { return int64(get(o).Bits()); };
            info.SetOrdinal = [set](TObject &o, int64 v) { set(o, V::FromBits(uint64(v))); };
        } else if constexpr (std::is_pointer_v<V>) {
            info.GetComponent = [get](const TObject &o) -> TComponent * { return get(o); };
            info.SetComponent = [set](TObject &o, TComponent *c) {
                auto *typed = dynamic_cast<V>(c);
                if (c && !typed)
                    throw EPropertyError("component of the wrong class");
                set(o, typed);
            };
        } else {
            info.GetOrdinal = [get](const TObject &o) { return int64(get(o)); };
            info.SetOrdinal = [set](TObject &o, int64 v) {
                if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                    const bool fits = std::is_signed_v<V>
                                          ? v >= int64(std::numeric_limits<V>::min()) &&
                                                v <= int64(std::numeric_limits<V>::max())
                                          : v >= 0 && uint64(v) <= uint64(std::numeric_limits<V>::max());
                    if (!fits)
                        throw EPropertyError("value out of range");
                }
                set(o, V(v));
            };
        }
    }

    TClassTable &FTable;
};

template <class C, class Parent, class F>
TMetaClass TMetaClass::Define(const char *name, F publish)
{
    static_assert(std::is_base_of_v<Parent, C> && !std::is_same_v<Parent, C>);
    TFactory factory = nullptr;
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TComponent *>)
        factory = [](TComponent *owner) -> TComponent * { return new C(owner); };
    TPublish build;
    if constexpr (!std::is_same_v<F, std::nullptr_t>)
        build = [publish](TClassTable &table) {
            TPublisher<C> publisher(table);
            publish(publisher);
        };
    return TMetaClass(name, &Parent::Meta, factory, std::move(build));
}
