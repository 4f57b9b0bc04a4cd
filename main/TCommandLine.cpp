/*
 * Turns the program's arguments into a TCommandLine: the action to take, its options, or an error
 * message. Parse reads the arguments in order and stops at the first bad one; each value comes as
 * the next argument or after '='. The tolerance is read after the loop, because its meaning
 * depends on --gauge-study. A chain of checks then picks the action by priority and refuses
 * options that do not fit it. Usage joins the help text from translated pieces.
 */
#include "TCommandLine.h"

#include <QCoreApplication>

#include "ConnectionInfo.h"
#include "FailureWords.h"
#include "Limits.h"
#include "PlainStudyFile.h"
#include "Schema.h"
#include "Tolerance.h"
#include "VerdictTexts.h"

namespace {
// Empty of translations until the program installs them (Translations).
std::string Tr(const char *source) { return QCoreApplication::translate("TCommandLine", source).toStdString(); }

// Translates the source first and fills %1 afterwards, so the argument itself is never looked up
// as a text to translate.
std::string Tr(const char *source, const std::string &arg) {
    return QCoreApplication::translate("TCommandLine", source).arg(QString::fromStdString(arg)).toStdString();
}
}  // namespace

// Skips argv[0], the program's name, and parses the rest.
TCommandLine TCommandLine::Parse(int argc, char **argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return Parse(arguments);
}

TCommandLine TCommandLine::Parse(const std::vector<std::string> &arguments) {
    TCommandLine result;
    // Marks the result as an error with its message and returns a copy, so each refusal is one
    // return. Fields set before the error stay in that copy.
    auto fail = [&result](std::string message) {
        result.action = Action::Error;
        result.error = std::move(message);
        return result;
    };
    // The flags that choose an action are only collected in the loop and resolved after it. Their
    // order on the line therefore does not matter: "--demo --help" still shows help.
    bool help = false, version = false, listPorts = false, processReport = false;
    std::optional<std::string> toleranceText;
    bool studyOption = false;  // --type, --reference, --alpha or --resolution
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        // "--name value" or "--name=value"
        auto value = [&](const std::string &name, std::string &out) {
            if (arg == name) {
                if (i + 1 >= arguments.size()) return false;
                out = arguments[++i];
                return true;
            }
            out = arg.substr(name.size() + 1);
            return true;
        };
        // Matches the bare name or "name=" at the start, so "--portx" is not taken for "--port".
        auto is = [&arg](const std::string &name) { return arg == name || arg.rfind(name + "=", 0) == 0; };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version" || arg == "-V") {
            version = true;
        } else if (arg == "--list-ports") {
            listPorts = true;
        } else if (arg == "--demo") {
            result.demo = true;
        } else if (arg == "--strict") {
            result.strict = true;
        } else if (is("--port")) {
            if (!value("--port", result.port) || result.port.empty()) return fail(Tr("option '--port' needs a device"));
        } else if (is("--snapshot")) {
            if (!value("--snapshot", result.snapshot) || result.snapshot.empty())
                return fail(Tr("option '--snapshot' needs a file name"));
        } else if (is("--records")) {
            std::string folder;
            if (!value("--records", folder) || folder.empty()) return fail(Tr("option '--records' needs a folder"));
            result.records = folder;
        } else if (arg == "--no-records") {
            result.noRecords = true;
        } else if (is("--tolerance")) {
            // A part's roundness tolerance, or with --gauge-study the study's: read once both are known.
            std::string text;
            if (!value("--tolerance", text)) return fail(Tr("option '--tolerance' needs a value in mm"));
            // Kept as text only; it is read once the loop has shown whether --gauge-study was
            // given.
            toleranceText = text;
        } else if (is("--size-min") || is("--size-max")) {
            const bool smallest = is("--size-min");
            std::string text;
            if (!value(smallest ? "--size-min" : "--size-max", text))
                return fail(smallest ? Tr("option '--size-min' needs a diameter in mm")
                                     : Tr("option '--size-max' needs a diameter in mm"));
            Limits::Refusal refusal;
            refusal.field = smallest ? Limits::Field::SizeMin : Limits::Field::SizeMax;
            std::optional<long long> steps;
            // A text ReadSize accepts without steps is stored as an empty string. The checks at
            // the end treat that as no limit, unlike an option not given at all.
            refusal.problem = Limits::ReadSize(text, steps);
            if (refusal.problem != Limits::Problem::None) {
                refusal.text = text;
                const std::string why = VerdictTexts::Why(refusal).toStdString();
                return fail(smallest ? Tr("option '--size-min': %1", why) : Tr("option '--size-max': %1", why));
            }
            (smallest ? result.sizeMin : result.sizeMax) =
                steps ? Gauge::Fixed(*steps, Gauge::kStepDecimals) : std::string();
        } else if (is("--operator")) {
            std::string id;
            if (!value("--operator", id) || id.empty()) return fail(Tr("option '--operator' needs an operator ID"));
            result.operatorId = id;
        } else if (arg == "--auto-next") {
            result.autoNext = true;
        } else if (arg == "--process-report") {
            processReport = true;
        } else if (arg == "--json") {
            result.json = true;
        } else if (is("--gauge-study")) {
            if (!value("--gauge-study", result.gaugeStudy) || result.gaugeStudy.empty())
                return fail(Tr("option '--gauge-study' needs a file"));
        } else if (is("--pdf")) {
            if (!value("--pdf", result.studyPdf) || result.studyPdf.empty())
                return fail(Tr("option '--pdf' needs a file name"));
            // Each study-only option sets studyOption, so using it without --gauge-study is
            // refused after the loop.
            studyOption = true;
        } else if (is("--type")) {
            std::string text;
            if (!value("--type", text) || (text != "1" && text != "2" && text != "3"))
                return fail(Tr("option '--type' needs the study's type: 1, 2 or 3"));
            // The text is exactly "1", "2" or "3", so its first character minus '0' is the type.
            result.studyType = text[0] - '0';
            studyOption = true;
        } else if (is("--reference") || is("--resolution") || is("--alpha")) {
            // The option's name without any "=value", used both to read the value and to word the
            // errors.
            const std::string name = arg.substr(0, arg.find('='));
            std::string text;
            long double number = 0;
            if (!value(name, text) || !PlainStudyFile::Number(text, number))
                return fail(Tr("option '%1' needs a number with a '.' point", name));
            // Written as a negated range so that any value not strictly inside it, NaN included,
            // is refused.
            if (name == "--alpha" && !(number > 0 && number < 1))
                return fail(Tr("option '--alpha' must be above 0 and below 1"));
            if (name == "--resolution" && !(number > 0)) return fail(Tr("option '--resolution' must be above 0"));
            if (name == "--alpha") result.studyAlpha = number;
            else if (name == "--reference") result.studyReference = number;
            else result.studyResolution = number;
            studyOption = true;
        } else if (is("--stage")) {
            std::string text;
            // At most six characters, all digits, so std::stoi can neither throw nor overflow;
            // zero is refused.
            if (!value("--stage", text) || text.empty() || text.size() > 6 ||
                text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1)
                return fail(Tr("option '--stage' needs a stage number (1, 2, ...)"));
            result.stage = std::stoi(text);
        } else if (is("--database")) {
            std::string text;
            if (!value("--database", text) || text.empty())
                return fail(Tr("option '--database' needs a connection string or URI"));
            const ConnectionInfo info = ConnectionInfo::Parse(text);
            // A password is refused before any other trouble of the connection string, with advice
            // on where to keep it instead.
            if (info.Trouble() == ConnectionInfo::Problem::Password)
                return fail(
                    Tr("option '--database': a password on the command line is seen by every user of the "
                       "computer; put it in ~/.pgpass or a pg_service.conf entry"));
            if (!info.Usable()) return fail(Tr("option '--database': %1", info.Detail()));
            result.database = text;
        } else if (arg == "--no-database") {
            result.noDatabase = true;
        } else if (arg == "--database-schema") {
            // Set at once. A higher-priority action chosen after the loop (help, version, port
            // listing, process report, gauge study) still replaces it.
            result.action = Action::DatabaseSchema;
        } else if (is("--from")) {
            std::string text;
            // Accepts 1 up to one less than Schema::kVersion: with a kVersion of 4, the values 1,
            // 2 and 3 pass.
            if (!value("--from", text) || text.empty() || text.size() > 6 ||
                text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1 ||
                std::stoi(text) >= Schema::kVersion)
                return fail(Tr("option '--from' needs the database's schema version, 1 to %1",
                               std::to_string(Schema::kVersion - 1)));
            result.schemaFrom = std::stoi(text);
        } else if (arg.rfind("-", 0) == 0) {
            return fail(Tr("unknown option '%1'", arg));
        } else {
            return fail(Tr("unexpected argument '%1'", arg));
        }
    }
    // With --gauge-study the tolerance is a plain positive number in the values' unit. Otherwise
    // Tolerance::Parse reads it as a part's roundness tolerance, and its own text form is kept. An
    // empty text is left to Tolerance::Parse.
    if (toleranceText && !result.gaugeStudy.empty()) {
        long double number = 0;
        if (!PlainStudyFile::Number(*toleranceText, number) || !(number > 0))
            return fail(Tr("option '--tolerance' with '--gauge-study' needs a number above 0"));
        result.studyTolerance = number;
    } else if (toleranceText) {
        Tolerance tolerance;
        Failure why;
        if (!Tolerance::Parse(*toleranceText, tolerance, why))
            return fail(Tr("option '--tolerance': %1", FailureWords::Text(why).toStdString()));
        result.tolerance = tolerance.Text();
    }
    // The priority runs help, version, port listing, process report, then gauge study. The
    // study-only, report-only and run options are checked against each other only when none of
    // these was chosen.
    if (help) {
        result.action = Action::Help;
    } else if (version) {
        result.action = Action::Version;
    } else if (listPorts) {
        result.action = Action::ListPorts;
    } else if (processReport) {
        // The process report is drawn from the records, so turning the records off contradicts it.
        if (result.noRecords) return fail(Tr("options '--process-report' and '--no-records' exclude each other"));
        result.action = Action::ProcessReport;
    } else if (!result.gaugeStudy.empty()) {
        // A stage belongs to the process report, even though --json is allowed with a gauge study.
        if (result.stage) return fail(Tr("option '--stage' only works with '--process-report'"));
        result.action = Action::GaugeStudy;
    } else if (studyOption) {
        return fail(Tr(
            "options '--type', '--reference', '--resolution', '--alpha' and '--pdf' only work with '--gauge-study'"));
    } else if (result.schemaFrom && result.action != Action::DatabaseSchema) {
        return fail(Tr("option '--from' only works with '--database-schema'"));
    } else if (result.stage || result.json) {
        return fail(Tr("options '--stage' and '--json' only work with '--process-report'"));
    } else if (result.action == Action::DatabaseSchema) {
        // The schema printout needs no port, records or database, so the run options below are not
        // checked for it.
        return result;
    } else if (!result.snapshot.empty() && !result.demo) {
        return fail(Tr("option '--snapshot' only works with '--demo'"));
    } else if (result.demo && !result.port.empty()) {
        return fail(Tr("options '--demo' and '--port' exclude each other"));
    } else if (result.records && result.noRecords) {
        return fail(Tr("options '--records' and '--no-records' exclude each other"));
    } else if (result.database && result.noDatabase) {
        return fail(Tr("options '--database' and '--no-database' exclude each other"));
    } else if (result.sizeMin && result.sizeMax && !result.sizeMin->empty() && !result.sizeMax->empty() &&
               *result.sizeMin > *result.sizeMax) {
        // Both texts have the same form, 14.dddd: their order is their value's.
        return fail(Tr("option '--size-min': %1 mm is above the largest diameter", *result.sizeMin));
    }
    // Everything that reaches here keeps the action the result was constructed with, plus the
    // options collected above.
    return result;
}

// One text per option, so a new option adds one entry to translate.
std::string TCommandLine::Usage(const std::string &program) {
    // Only the first piece fills %1, with program. The blank lines between sections are added
    // untranslated, since they carry no words.
    return Tr("Usage: %1 [OPTION]...\n"
              "Reads a roundness gauge on a serial line, charts the readings and shows the roundness.\n"
              "\n",
              program) +
           Tr("  --port DEVICE    read the gauge on DEVICE (e.g. /dev/ttyUSB0 or a\n"
              "                   /dev/serial/by-id/ name) for this run instead of the port\n"
              "                   chosen in the window, or else the stored port COM2 (/dev/ttyS1)\n") +
           Tr("  --list-ports     list the serial ports present, one a line: stable name,\n"
              "                   device, description; then exit\n") +
           Tr("  --demo           read a simulated gauge on a pseudo-terminal that sends one\n"
              "                   30-sample part\n") +
           Tr("  --snapshot FILE  with --demo: once the part is read, press the five buttons,\n"
              "                   write the window to the PNG file FILE and exit\n") +
           Tr("  --strict         take only a number with a point and at least four decimals\n"
              "                   within 14.9000...14.9999 as a reading; say why another\n"
              "                   is turned down\n") +
           Tr("  --records DIR    keep the records (readings.csv, parts.csv) in DIR instead of\n"
              "                   $XDG_DATA_HOME/roundness (~/.local/share/roundness)\n") +
           Tr("  --no-records     keep no records for this run\n") +
           Tr("  --tolerance MM   judge each complete part: PASS when its roundness is at most\n"
              "                   MM (above 0, below 0.1); empty for none\n") +
           Tr("  --size-min MM    judge each complete part's diameters too: FAIL when one is\n"
              "                   below MM (14.9000...14.9999, in steps of 0.0001); empty for none\n") +
           Tr("  --size-max MM    FAIL when a diameter is above MM; as --size-min\n") +
           Tr("  --operator ID    sign operator ID in from the start: the part rows carry it\n") +
           Tr("  --auto-next      start the next part with the first reading after a\n"
              "                   complete one\n") +
           Tr("  --process-report  print the process figures (control limits, run-rule\n"
              "                   signals, capability) of the last stage of the records and\n"
              "                   exit, without a port or a window\n") +
           Tr("  --stage N        with --process-report: stage N instead of the last\n") +
           Tr("  --json           with --process-report: one JSON object, numbers in mm\n") +
           Tr("  --gauge-study FILE  compute a gauge study (type 1, or GR&R by ANOVA) from a\n"
              "                   study's own CSV or a plain CSV part,operator,trial,value, print\n"
              "                   it (with --json as one JSON object) and exit; status 2 for a\n"
              "                   file that cannot be a study\n") +
           Tr("  --type 1|2|3     with a plain CSV: type 1 (one master), 2 (GR&R), 3 (one operator)\n") +
           Tr("  --tolerance T    with --gauge-study: the tolerance, in the values' unit\n") +
           Tr("  --reference X    with --gauge-study --type 1: the master's reference value\n") +
           Tr("  --resolution R   with --gauge-study: the gauge step, for the resolution figure\n") +
           Tr("  --alpha A        with --gauge-study: the level above which the part x operator\n"
              "                   interaction is pooled (0.05 unless given)\n") +
           Tr("  --pdf FILE       with --gauge-study and a study's own file: write its report\n") +
           Tr("  --database CONNINFO  send the records to this PostgreSQL database for this\n"
              "                   run (a libpq connection string or URI, never with a password)\n") +
           Tr("  --no-database    send nothing to a database for this run\n") +
           Tr("  --database-schema  print the SQL that makes the database's tables, and exit\n") +
           Tr("  --database-schema --from N  print the SQL that upgrades a database of schema\n"
              "                   version N, in one transaction, and exit\n") +
           Tr("  -h, --help       show this help and exit\n") + Tr("  -V, --version    show the version and exit\n") +
           "\n" +
           Tr("Without a display (no DISPLAY or WAYLAND_DISPLAY) the window is drawn off screen;\n"
              "--demo then writes roundness-demo.png in the current folder, and without a\n"
              "display every finished part is printed as a line on standard output.\n"
              "--demo keeps no records unless --records is given.\n") +
           "\n" +
           Tr("A port that goes away or cannot be opened (missing, busy, no permission) is\n"
              "opened again as soon as it is back; the part in progress keeps its samples.\n") +
           "\n" +
           Tr("Settings are read from $XDG_CONFIG_HOME/roundness/roundness.conf\n"
              "(~/.config/roundness/roundness.conf), one key=value a line; the options above\n"
              "override them for one run and are not saved:\n") +
           Tr("  tolerance=MM     the roundness that passes (the Limits dialog saves it)\n"
              "  size_min=MM      the smallest diameter that passes (saved by Limits)\n"
              "  size_max=MM      the largest diameter that passes (saved by Limits)\n"
              "  auto_next=true   start the next part with the first reading after a complete one\n"
              "  strict=true      as --strict for every run\n"
              "  report=true      write each complete part's PDF report to the records folder\n"
              "  records_folder=DIR  where the records go\n"
              "  port=DEVICE      the port the Port menu chose\n"
              "  sign_in=required ask who measures at start and after each sign-out\n"
              "  database=CONNINFO  the factory's PostgreSQL database (no password here)\n"
              "  station=NAME     this station's name in the database (else the host name)\n") +
           "\n" +
           Tr("Right-click the window for the commands (shortcuts work at any time):\n"
              "  New part (Ctrl+N), Discard last reading (Ctrl+Z), Part ID (Ctrl+I),\n"
              "  Limits (Ctrl+T), Sign in (Ctrl+L), Sign out (Ctrl+Shift+L),\n"
              "  Save picture (Ctrl+S), Open records folder, Port,\n"
              "  Form of the part (Ctrl+H), Part report (PDF) (Ctrl+P), About,\n"
              "  Process (Ctrl+R), New baseline, Process report (PDF) (Ctrl+Shift+P).\n") +
           Tr("Each change of the limits, the port, the records folder, the report setting,\n"
              "the operator and a new baseline, and each start and stop, is logged first in\n"
              "changes.csv in the records folder; so is a setting edited between two runs.\n") +
           Tr("A reading after a complete part is recorded as ignored: New part (Ctrl+N)\n"
              "starts the next. SIGTERM, SIGINT and SIGHUP end the program with status 0, the\n"
              "part in progress written.\n") +
           Tr("Gauge study (Ctrl+G), at the menu's end, sets up a gauge study and leads it\n"
              "measurement by measurement; its CSV and report go to the records' studies/.\n");
}
