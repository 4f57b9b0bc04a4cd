#pragma once

#include <QString>

// A part ID is one line of text: typed, pasted or scanned. A scanner ends
// its code with Enter, which ends the input; a line break inside the ID or
// any other control character is refused, so no ID can break a record apart;
// so is a bidirectional format character, so none reads reversed.
class PartIdRule {
public:
    // The ID as it is kept: the spaces around it and a trailing CR or LF
    // dropped. When it cannot be taken, why says so in words (and the result
    // is empty); else why is emptied.
    // An operator's ID, typed or scanned from a badge, follows the same rule.
    enum class Of { Part, Operator };
    static QString Checked(const QString &typed, QString &why, Of of = Of::Part);
};
