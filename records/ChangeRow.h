#pragma once

#include <string>

// One change as changes.csv keeps it: who changed what, from what to what,
// why, and with which program version. What the words in `what` are:
//   start, stop                      the program (new: its version)
//   sign_in, sign_out                the operator (old: who was signed in)
//   tolerance, size_min, size_max    a limit in mm (empty: none)
//   port, records_folder, report     what the station works with
//   baseline                         a new stage of the process (new: its number)
//   baseline_exclusion, baseline_acceptance   a stage's base reviewed
struct ChangeRow {
    std::string time;  // LocalTime::Iso
    std::string operatorId;
    std::string what;
    std::string old;
    std::string now;
    std::string reason;
    std::string programVersion;

    // The CSV line, without its end.
    std::string Line() const;
};
