#pragma once

#include <vector>

#include "AnsiString.h"
#include "Exception.h"

// One property value as a form resource stores it: a number, an identifier
// (an enumerator, a colour name, a handler name, true/false), a quoted text or
// a set of identifiers.
struct TStoredValue {
    enum class Kind { Integer, Identifier, String, Set };

    Kind kind = Kind::Integer;
    long long integer = 0;
    AnsiString text;                // identifier or string
    std::vector<AnsiString> items;  // set members

    static TStoredValue Int(long long v) { return {Kind::Integer, v, {}, {}}; }
    static TStoredValue Ident(AnsiString v) { return {Kind::Identifier, 0, std::move(v), {}}; }
    static TStoredValue Str(AnsiString v) { return {Kind::String, 0, std::move(v), {}}; }

    long long AsInteger(const AnsiString &property) const {
        if (kind != Kind::Integer) throw Exception("Property " + property + " needs a number");
        return integer;
    }
    const AnsiString &AsIdentifier(const AnsiString &property) const {
        if (kind != Kind::Identifier) throw Exception("Property " + property + " needs an identifier");
        return text;
    }
    const AnsiString &AsString(const AnsiString &property) const {
        if (kind != Kind::String) throw Exception("Property " + property + " needs a text");
        return text;
    }
};
