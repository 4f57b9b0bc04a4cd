#include "TCommandLine.h"

#include <QCoreApplication>

#include "Tolerance.h"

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
    bool help = false, version = false;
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
        } else if (arg == "--demo") {
            result.demo = true;
        } else if (arg == "--strict") {
            result.strict = true;
        } else if (is("--port")) {
            if (!value("--port", result.port) || result.port.empty()) return fail("option '--port' needs a device");
        } else if (is("--snapshot")) {
            if (!value("--snapshot", result.snapshot) || result.snapshot.empty())
                return fail("option '--snapshot' needs a file name");
        } else if (is("--records")) {
            std::string folder;
            if (!value("--records", folder) || folder.empty()) return fail("option '--records' needs a folder");
            result.records = folder;
        } else if (arg == "--no-records") {
            result.noRecords = true;
        } else if (is("--tolerance")) {
            std::string text;
            if (!value("--tolerance", text)) return fail("option '--tolerance' needs a value in mm");
            Tolerance tolerance;
            std::string error;
            if (!Tolerance::Parse(text, tolerance, error)) return fail("option '--tolerance': " + error);
            result.tolerance = tolerance.Text();
        } else if (arg == "--auto-next") {
            result.autoNext = true;
        } else if (arg.rfind("-", 0) == 0) {
            return fail("unknown option '" + arg + "'");
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    if (help) {
        result.action = Action::Help;
    } else if (version) {
        result.action = Action::Version;
    } else if (!result.snapshot.empty() && !result.demo) {
        return fail("option '--snapshot' only works with '--demo'");
    } else if (result.demo && !result.port.empty()) {
        return fail("options '--demo' and '--port' exclude each other");
    } else if (result.records && result.noRecords) {
        return fail("options '--records' and '--no-records' exclude each other");
    }
    return result;
}

std::string TCommandLine::Usage(const std::string &program) {
    const std::string strict =
        QCoreApplication::translate("TCommandLine",
                                    "  --strict         take only a number with a point and at least four decimals\n"
                                    "                   within 14.9000...14.9999 as a reading; say why another\n"
                                    "                   is turned down\n")
            .toStdString();
    return "Usage: " + program +
           " [OPTION]...\n"
           "Reads a roundness gauge on a serial line, charts the readings and shows the roundness.\n"
           "\n"
           "  --port DEVICE    read the gauge on DEVICE (e.g. /dev/ttyUSB0) instead of the\n"
           "                   stored port COM2 (/dev/ttyS1)\n"
           "  --demo           read a simulated gauge on a pseudo-terminal that sends one\n"
           "                   30-sample part\n"
           "  --snapshot FILE  with --demo: once the part is read, press the five buttons,\n"
           "                   write the window to the PNG file FILE and exit\n" +
           strict +
           "  --records DIR    keep the records (readings.csv, parts.csv) in DIR instead of\n"
           "                   $XDG_DATA_HOME/roundness (~/.local/share/roundness)\n"
           "  --no-records     keep no records for this run\n"
           "  --tolerance MM   judge each complete part: PASS when its roundness is at most\n"
           "                   MM (above 0, below 0.1); empty for none\n"
           "  --auto-next      start the next part with the first reading after a\n"
           "                   complete one\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and exit\n"
           "\n"
           "Without a display (no DISPLAY or WAYLAND_DISPLAY) the window is drawn off screen;\n"
           "--demo then writes roundness-demo.png in the current folder, and without a\n"
           "display every finished part is printed as a line on standard output.\n"
           "--demo keeps no records unless --records is given.\n"
           "\n"
           "Settings (tolerance, auto_next, strict, records_folder) are read from\n"
           "$XDG_CONFIG_HOME/roundness/roundness.conf (~/.config/roundness/roundness.conf);\n"
           "the options above override them for one run and are not saved.\n"
           "Right-click the window for the commands: New part (Ctrl+N), Discard last\n"
           "reading (Ctrl+Z), Part ID (Ctrl+I), Tolerance (Ctrl+T), Save picture (Ctrl+S).\n";
}
