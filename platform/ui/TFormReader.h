#pragma once

#include "AnsiString.h"
#include "TComponent.h"

// Reads a form resource, a text like this:
//
//   object Form1: TForm1             the form itself; the class must be the form's
//     Left = 50                      a number: decimal, '-' allowed, or $hex
//     Color = clSilver               an identifier (enumerators, colours, True/False)
//     Caption = 'It''s'#9'done'      text: quoted parts ('' is a quote) and #N
//                                    (Unicode code point N, stored as UTF-8) joined
//                                    when adjacent; '+' joins parts across lines
//     Font.Style = [fsBold, fsItalic] a set of identifiers
//     OnCreate = FormCreate          an event: a handler published by the form
//     object Label1: TLabel          a component owned by the form, placed on the
//       ...                          enclosing control when it is a control
//     end
//   end
//
// Text outside quotes is ASCII; quoted text is UTF-8. "//" starts a comment.
// Each component is created by class name, named, placed, and its properties
// are written through its own writers in the stored order; once everything
// is read, every component is told it has been loaded, the form last. Any
// error raises an Exception that starts with "<source> line <n>: ".
class TFormReader {
public:
    static void Read(TComponent &root, const AnsiString &rootClassName, const AnsiString &text,
                     const AnsiString &source);
};
