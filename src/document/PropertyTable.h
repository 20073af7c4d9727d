#pragma once
// Property tables: how a streamable class describes its published properties
// once, for the stream writer, the stream reader, the dump tool and the
// copying of objects alike.
//
// A TPropInfo names one property, its kind, the value names of an
// enumeration or set, its declared default (or none), its storage condition
// and type-erased getter and setter. A class builds its entries with
// TProps<Class>, which wraps the class's real getters and setters (member
// function pointers, data member pointers or lambdas) so that reading a file
// runs the same setters, with the same side effects, as the program does:
//
//     using P = qm::TProps<TGLabelShapes>;
//     P::Boolean("Transparent", &TGLabelShapes::Transparent, &TGLabelShapes::SetTransparent)
//     P::Integer("RoundPerc", &TGLabelShapes::RoundPerc, &TGLabelShapes::SetRoundPerc).Default(25)
//     P::Enumeration("Shape", {"stRectangle", ...}, &TGLabelShapes::Shape,
//     &TGLabelShapes::SetShape)
//         .Default(stRectangle)
//     P::Object("Font", &TGBaseLabel::FontRef, &TGBaseLabel::SetFont)
//         .Stored([](const TGBaseLabel& o) { return !o.ParentFont(); })
//
// Ordinal values travel as 64-bit integers: integers and cursors as their
// value, colours as the unsigned TColor, enumerations and Booleans as their
// ordinal, sets as the bit mask of their members, characters as the 8-bit
// code. A setter given as nullptr makes the property read-only.
//
// The classes themselves chain their tables in TClassInfo (TClassInfo.h).

#include "document/ComponentName.h"
#include "document/TPersistent.h"
#include "document/TSet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <utility>

namespace qm {

class TComponent;
class TReader;
class TWriter;

enum class TPropKind
{
    Integer,     // integer, PutInteger
    Color,       // TColor integer, written by name when the colour table has one
    Cursor,      // TCursor integer, written by name when the cursor table has one
    Char,        // one 8-bit character, a text of length 1
    Enumeration, // value names numbered from 0; Booleans are False, True
    Set,         // members 0..31 named by ValueNames
    Float,       // floating point, written unless 0
    Text,        // string, written unless empty
    Object,      // a held object (font, pen, ...), written as its own entries
    Component,   // a reference to another streamable component, by name
    Method       // an event handler, by method name (label objects have none)
};

struct TPropInfo
{
    QString Name;
    TPropKind Kind = TPropKind::Integer;
    QStringList ValueNames;                                  // Enumeration values, Set members
    std::optional<std::int64_t> DefaultValue;                // ordinal kinds; none: always stored
    std::function<bool(const TPersistent&)> StoredCondition; // empty: stored
    // A Text property whose empty value is written too, because the class's
    // own default is not empty and an omitted value would read back as it.
    bool WriteEmptyText = false;

    std::function<std::int64_t(const TPersistent&)> GetOrdinal;
    std::function<void(TPersistent&, std::int64_t)> SetOrdinal;
    std::function<double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, double)> SetFloat;
    std::function<QString(const TPersistent&)> GetText; // Text; Method: the handler's name
    std::function<void(TPersistent&, const QString&)> SetText;
    // The held object, which the reader fills in place; nullptr when none.
    std::function<TPersistent*(const TPersistent&)> GetObject;
    std::function<void(TPersistent&, const TPersistent&)> SetObject;
    std::function<TComponent*(const TPersistent&)> GetComponent;
    std::function<void(TPersistent&, TComponent*)> SetComponent;

    bool IsOrdinal() const;
    bool HasSetter() const;
    bool IsStored(const TPersistent& Object) const
    {
        return !StoredCondition || StoredCondition(Object);
    }
};

// An additional entry of a class ("Strings" of a string list, "Data" of a
// picture or a bitmap): written after the properties when HasData says so,
// its value written and read by the class's own functions.
struct TExtraEntry
{
    QString Name;
    std::function<bool(const TPersistent&)> HasData;
    std::function<void(const TPersistent&, TWriter&)> Write;
    std::function<void(TPersistent&, TReader&)> Read;
};

namespace PropDetail {

template <typename T> struct IsSet : std::false_type
{
};
template <typename E> struct IsSet<TSet<E>> : std::true_type
{
};

template <typename T> std::int64_t ToOrdinal(const T& Value)
{
    if constexpr (IsSet<T>::value)
        return std::int64_t(Value.Bits());
    else if constexpr (std::is_same_v<T, bool>)
        return Value ? 1 : 0;
    else if constexpr (std::is_same_v<T, char>)
        return std::int64_t(static_cast<unsigned char>(Value));
    else
        return static_cast<std::int64_t>(Value);
}

template <typename T> T FromOrdinal(std::int64_t Value)
{
    if constexpr (IsSet<T>::value)
        return T::FromBits(std::uint32_t(Value));
    else if constexpr (std::is_same_v<T, bool>)
        return Value != 0;
    else
        return static_cast<T>(Value);
}

template <typename R> TPersistent* AsPersistent(R&& Held)
{
    if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>)
        return Held;
    else
        return &Held;
}

} // namespace PropDetail

// A table entry under construction, with the two optional declarations.
template <typename C> struct TPropDecl : TPropInfo
{
    // The declared default of an ordinal property: written only when different.
    template <typename V> TPropDecl Default(V Value) &&
    {
        DefaultValue = PropDetail::ToOrdinal(Value);
        return std::move(*this);
    }
    // A text whose empty value is written as well (see WriteEmptyText).
    TPropDecl WriteEmpty() &&
    {
        WriteEmptyText = true;
        return std::move(*this);
    }
    // The storage condition: the property is written only when it holds.
    template <typename Pred> TPropDecl Stored(Pred Condition) &&
    {
        StoredCondition = [Condition](const TPersistent& o) {
            return bool(std::invoke(Condition, static_cast<const C&>(o)));
        };
        return std::move(*this);
    }
};

// Builders of the table entries of class C.
template <typename C> struct TProps
{
    template <typename Get, typename Set> static TPropDecl<C> Integer(QString Name, Get G, Set S)
    {
        return Ordinal(TPropKind::Integer, std::move(Name), {}, G, S);
    }
    template <typename Get, typename Set> static TPropDecl<C> Color(QString Name, Get G, Set S)
    {
        return Ordinal(TPropKind::Color, std::move(Name), {}, G, S);
    }
    template <typename Get, typename Set> static TPropDecl<C> Cursor(QString Name, Get G, Set S)
    {
        return Ordinal(TPropKind::Cursor, std::move(Name), {}, G, S);
    }
    template <typename Get, typename Set> static TPropDecl<C> Char(QString Name, Get G, Set S)
    {
        return Ordinal(TPropKind::Char, std::move(Name), {}, G, S);
    }
    template <typename Get, typename Set> static TPropDecl<C> Boolean(QString Name, Get G, Set S)
    {
        return Ordinal(TPropKind::Enumeration, std::move(Name),
                       {QStringLiteral("False"), QStringLiteral("True")}, G, S);
    }
    template <typename Get, typename Set>
    static TPropDecl<C> Enumeration(QString Name, QStringList ValueNames, Get G, Set S)
    {
        return Ordinal(TPropKind::Enumeration, std::move(Name), std::move(ValueNames), G, S);
    }
    template <typename Get, typename Set>
    static TPropDecl<C> SetOf(QString Name, QStringList MemberNames, Get G, Set S)
    {
        return Ordinal(TPropKind::Set, std::move(Name), std::move(MemberNames), G, S);
    }

    template <typename Get, typename Set> static TPropDecl<C> Float(QString Name, Get G, Set S)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<Get&, const C&>>;
        TPropDecl<C> p = Named(TPropKind::Float, std::move(Name));
        p.GetFloat = [G](const TPersistent& o) { return double(std::invoke(G, Self(o))); };
        if constexpr (!std::is_null_pointer_v<Set>)
            p.SetFloat = [S](TPersistent& o, double v) {
                std::invoke(S, Self(o), static_cast<R>(v));
            };
        return p;
    }

    template <typename Get, typename Set> static TPropDecl<C> Text(QString Name, Get G, Set S)
    {
        return Textual(TPropKind::Text, std::move(Name), G, S);
    }
    template <typename Get, typename Set> static TPropDecl<C> Method(QString Name, Get G, Set S)
    {
        return Textual(TPropKind::Method, std::move(Name), G, S);
    }

    // The component's Name: never written as an entry (the record header
    // carries it); read through the same checks as a record's name.
    static TPropDecl<C> ComponentName()
    {
        TPropDecl<C> p = Named(TPropKind::Text, QStringLiteral("Name"));
        p.GetText = [](const TPersistent& o) { return Self(o).Name(); };
        p.SetText = [](TPersistent& o, const QString& v) { SetComponentName(Self(o), v); };
        return p;
    }

    // A held object. Get gives mutable access (a reference or pointer, nullptr
    // when none) because the reader fills the object in place; Set assigns a
    // copy.
    template <typename Get, typename Set> static TPropDecl<C> Object(QString Name, Get G, Set S)
    {
        using R = std::invoke_result_t<Get&, C&>;
        using T = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<R>>>;
        TPropDecl<C> p = Named(TPropKind::Object, std::move(Name));
        p.GetObject = [G](const TPersistent& o) -> TPersistent* {
            // Writing walks const objects; the getter itself changes nothing.
            return PropDetail::AsPersistent(std::invoke(G, const_cast<C&>(Self(o))));
        };
        if constexpr (!std::is_null_pointer_v<Set>)
            p.SetObject = [S](TPersistent& o, const TPersistent& v) {
                std::invoke(S, Self(o), static_cast<const T&>(v));
            };
        return p;
    }

    // A reference to another component (Get returns a pointer). A reference
    // resolved to a component of another class sets nullptr.
    template <typename Get, typename Set> static TPropDecl<C> Component(QString Name, Get G, Set S)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<Get&, const C&>>;
        TPropDecl<C> p = Named(TPropKind::Component, std::move(Name));
        p.GetComponent = [G](const TPersistent& o) -> TComponent* {
            return const_cast<TComponent*>(static_cast<const TComponent*>(std::invoke(G, Self(o))));
        };
        if constexpr (!std::is_null_pointer_v<Set>)
            p.SetComponent = [S](TPersistent& o, TComponent* v) {
                std::invoke(S, Self(o), dynamic_cast<R>(v));
            };
        return p;
    }

private:
    static const C& Self(const TPersistent& o) { return static_cast<const C&>(o); }
    static C& Self(TPersistent& o) { return static_cast<C&>(o); }

    static TPropDecl<C> Named(TPropKind Kind, QString Name)
    {
        TPropDecl<C> p;
        p.Name = std::move(Name);
        p.Kind = Kind;
        return p;
    }

    template <typename Get, typename Set>
    static TPropDecl<C> Ordinal(TPropKind Kind, QString Name, QStringList ValueNames, Get G, Set S)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<Get&, const C&>>;
        TPropDecl<C> p = Named(Kind, std::move(Name));
        p.ValueNames = std::move(ValueNames);
        p.GetOrdinal = [G](const TPersistent& o) {
            return PropDetail::ToOrdinal<R>(std::invoke(G, Self(o)));
        };
        if constexpr (!std::is_null_pointer_v<Set>)
            p.SetOrdinal = [S](TPersistent& o, std::int64_t v) {
                std::invoke(S, Self(o), PropDetail::FromOrdinal<R>(v));
            };
        return p;
    }

    template <typename Get, typename Set>
    static TPropDecl<C> Textual(TPropKind Kind, QString Name, Get G, Set S)
    {
        TPropDecl<C> p = Named(Kind, std::move(Name));
        p.GetText = [G](const TPersistent& o) { return QString(std::invoke(G, Self(o))); };
        if constexpr (!std::is_null_pointer_v<Set>)
            p.SetText = [S](TPersistent& o, const QString& v) { std::invoke(S, Self(o), v); };
        return p;
    }
};

} // namespace qm
