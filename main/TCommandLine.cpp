#include "TCommandLine.h"

#include <QCoreApplication>

#include "FailureWords.h"
#include "Tolerance.h"

namespace {
// Empty of translations until the program installs them (Translations).
std::string Tr(const char *source) { return QCoreApplication::translate("TCommandLine", source).toStdString(); }

std::string Tr(const char *source, const std::string &arg) {
    return QCoreApplication::translate("TCommandLine", source).arg(QString::fromStdString(arg)).toStdString();
}
}  // namespace

TCommandLine TCommandLine::Parse(int argc, char **argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return Parse(arguments);
}

TCommandLine TCommandLine::Parse(const std::vector<std::string> &arguments) {
    TCommandLine result;
    auto fail = [&result](std::string message) {
        result.action = Action::Error;
        result.error = std::move(message);
        return result;
    };
    bool help = false, version = false, listPorts = false;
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
            std::string text;
            if (!value("--tolerance", text)) return fail(Tr("option '--tolerance' needs a value in mm"));
            Tolerance tolerance;
            Failure why;
            if (!Tolerance::Parse(text, tolerance, why))
                return fail(Tr("option '--tolerance': %1", FailureWords::Text(why).toStdString()));
            result.tolerance = tolerance.Text();
        } else if (arg == "--auto-next") {
            result.autoNext = true;
        } else if (arg.rfind("-", 0) == 0) {
            return fail(Tr("unknown option '%1'", arg));
        } else {
            return fail(Tr("unexpected argument '%1'", arg));
        }
    }
    if (help) {
        result.action = Action::Help;
    } else if (version) {
        result.action = Action::Version;
    } else if (listPorts) {
        result.action = Action::ListPorts;
    } else if (!result.snapshot.empty() && !result.demo) {
        return fail(Tr("option '--snapshot' only works with '--demo'"));
    } else if (result.demo && !result.port.empty()) {
        return fail(Tr("options '--demo' and '--port' exclude each other"));
    } else if (result.records && result.noRecords) {
        return fail(Tr("options '--records' and '--no-records' exclude each other"));
    }
    return result;
}

// One text per option, so a new option adds one entry to translate.
std::string TCommandLine::Usage(const std::string &program) {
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
           Tr("  --auto-next      start the next part with the first reading after a\n"
              "                   complete one\n") +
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
           Tr("Settings (tolerance, auto_next, strict, report, records_folder, port) are read from\n"
              "$XDG_CONFIG_HOME/roundness/roundness.conf (~/.config/roundness/roundness.conf);\n"
              "the options above override them for one run and are not saved.\n"
              "Right-click the window for the commands: New part (Ctrl+N), Discard last\n"
              "reading (Ctrl+Z), Part ID (Ctrl+I), Tolerance (Ctrl+T), Save picture (Ctrl+S),\n"
              "Port, Form of the part (Ctrl+H) and Part report (Ctrl+P).\n");
}
