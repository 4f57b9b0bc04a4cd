#pragma once

#include <initializer_list>

#include "AnsiString.h"

// Which palette page a component class is offered on in a form designer.
class TComponentPalette {
public:
    static void RegisterComponents(const AnsiString &page, std::initializer_list<AnsiString> classNames);
    // Empty when the class was never registered.
    static AnsiString PageOf(const AnsiString &className);
};
