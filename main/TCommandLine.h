#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks for. Parsing never exits; the caller prints.
class TCommandLine {
public:
    enum class Action { Run, Help, Version, ListPorts, ProcessReport, GaugeStudy, DatabaseSchema, Error };

    static TCommandLine Parse(const std::vector<std::string> &arguments);
    static TCommandLine Parse(int argc, char **argv);
    static std::string Usage(const std::string &program);

    Action action = Action::Run;
    std::string error;                      // with Action::Error
    std::string port;                       // --port DEVICE
    bool demo = false;                      // --demo
    std::string snapshot;                   // --snapshot FILE
    std::optional<std::string> records;     // --records DIR
    bool noRecords = false;                 // --no-records
    std::optional<std::string> tolerance;   // --tolerance MM, "" for none
    std::optional<std::string> sizeMin;     // --size-min MM as "14.9250", "" for none
    std::optional<std::string> sizeMax;     // --size-max MM
    std::optional<std::string> operatorId;  // --operator ID
    bool autoNext = false;                  // --auto-next
    bool strict = false;                    // --strict
    std::optional<int> stage;               // --stage N, with --process-report
    bool json = false;                      // --json, with --process-report or --gauge-study
    std::string gaugeStudy;                 // --gauge-study FILE
    std::string studyPdf;                   // --pdf FILE, with --gauge-study
    std::optional<int> studyType;           // --type 1|2|3, with --gauge-study
    std::optional<long double> studyTolerance, studyReference, studyResolution;  // with --gauge-study
    long double studyAlpha = 0.05L;                                              // --alpha A, with --gauge-study
    std::optional<std::string> database;                                         // --database CONNINFO
    bool noDatabase = false;                                                     // --no-database
    std::optional<int> schemaFrom;                                               // --from N, with --database-schema
};
