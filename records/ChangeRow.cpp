/*
 * Writes a ChangeRow as a changes.csv line: each field goes to its column's index in the Changes
 * record kind, which decides the column order.
 */
#include "ChangeRow.h"

#include "RecordKinds.h"

std::string ChangeRow::Line() const {
    const RecordKind &kind = RecordKinds::Changes();
    std::vector<std::string> values(kind.Columns().size());
    values[kind.At("time")] = time;
    values[kind.At("operator")] = operatorId;
    values[kind.At("what")] = what;
    values[kind.At("old")] = old;
    values[kind.At("new")] = now;
    values[kind.At("reason")] = reason;
    values[kind.At("program_version")] = programVersion;
    return kind.Line(values);
}
