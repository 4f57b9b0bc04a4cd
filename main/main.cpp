// The program: the measurement window on the stored port, another device, or
// a simulated gauge.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>
#include <filesystem>
#include <iostream>
#include <memory>

#include "FailureWords.h"
#include "GaugeSimulator.h"
#include "PortList.h"
#include "GaugeStudyCommand.h"
#include "StudyReportPdf.h"
#include "ProcessReportCommand.h"
#include "ProcessStation.h"
#include "Reconnector.h"
#include "Configuration.h"
#include "DemoSnapshot.h"
#include "Schema.h"
#include "ProgramVersion.h"
#include "Station.h"
#include "StationCommands.h"
#include "StudyStation.h"
#include "QtSanitizerSuppressions.h"
#include "TApplication.h"
#include "TCommandLine.h"
#include "TForm1.h"
#include "NonBlockingOutput.h"
#include "TerminationSignals.h"
#include "StatusPlaces.h"
#include "UdevPortSource.h"
#include "Translations.h"

namespace {

using namespace std::chrono_literals;

constexpr unsigned kDemoSeed = 7;
constexpr auto kDemoPeriod = 150ms;
// Far beyond the 4.5 s a part takes; only a broken line gets here.
constexpr auto kDemoDeadline = 60s;

bool HasDisplay() {
    auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// What is said before the window starts comes from a short-lived core
// application that carries the user's translations.
template <class Say>
int SayBeforeQt(int &argc, char **argv, Say say) {
    QCoreApplication application(argc, argv);
    // Qt takes the user's locale for everything; numbers for scripts keep their '.'.
    std::setlocale(LC_NUMERIC, "C");
    Translations::Install();
    return say();
}

// Whether FILE can be written, found out before the demo runs; empty when it
// can, else the system's reason. A file made to find out is removed again.
std::string WhyNotWritable(const std::string &file) {
    int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) unlink(file.c_str());
    }
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? std::string() : QCoreApplication::translate("main", "not a regular file").toStdString();
}

// Qt ends the process with abort() when the window system it was pointed at
// cannot be reached. While Qt starts, its messages are held back; a fatal
// one becomes one line in words and exit status 1.
QtMessageHandler startupPrevious = nullptr;
std::vector<std::tuple<QtMsgType, std::string, std::string>> startupMessages;

void StartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        startupMessages.emplace_back(type, context.category ? context.category : "", message.toStdString());
        return;
    }
    auto variable = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value ? QString::fromLocal8Bit(value) : QString();
    };
    QString display = variable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = variable("DISPLAY");
    const QString line =
        QStringLiteral("roundness: ") +
        // Qt is not up yet: the translation is looked up directly.
        Translations::Text("main", QT_TRANSLATE_NOOP("main",
                                                     "cannot reach the display '%1': no window system answers "
                                                     "there (unset DISPLAY to run without a window)"))
            .arg(display) +
        QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void InitializeOrSayWhy(int &argc, char **argv) {
    startupPrevious = qInstallMessageHandler(StartupMessage);
    Application->Initialize(argc, argv);
    qInstallMessageHandler(startupPrevious);
    for (const auto &[type, category, message] : startupMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, category.empty() ? nullptr : category.c_str());
        qt_message_output(type, context, QString::fromStdString(message));
    }
    startupMessages.clear();
}

std::vector<std::string> DemoReadings() {
    std::vector<std::string> readings;
    for (double diameter : gauge_sim::GaugeSimulator::GeneratePart(TMeasurement::MaxSamples, kDemoSeed))
        readings.push_back(gauge_sim::GaugeSimulator::FormatReading(diameter));
    return readings;
}

// One port a line; none is no error.
int ListPorts(const std::string &program) {
    Failure why;
    const std::vector<PortList::Port> ports = PortList::List(UdevPortSource(), why);
    if (why) {
        std::cerr << program << ": " << FailureWords::Text(why).toStdString() << '\n';
        return 1;
    }
    if (ports.empty()) std::cout << QCoreApplication::translate("main", "No serial ports found.").toStdString() << '\n';
    for (const PortList::Port &port : ports) std::cout << PortList::Line(port) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::string program = "roundness";
    const TCommandLine options = TCommandLine::Parse(argc, argv);
    switch (options.action) {
        case TCommandLine::Action::Help:
            return SayBeforeQt(argc, argv, [&] {
                std::cout << TCommandLine::Usage(program);
                return 0;
            });
        case TCommandLine::Action::Version: std::cout << program << " " << Gauge::kProgramVersion << '\n'; return 0;
        case TCommandLine::Action::ListPorts: return ListPorts(program);
        case TCommandLine::Action::ProcessReport:
            return SayBeforeQt(argc, argv, [&] {
                const QString folder = options.records
                                           ? QString::fromStdString(*options.records)
                                           : StationSettings::Load(StationSettings::DefaultFile()).recordsFolder;
                return ProcessReportCommand(folder.toStdString(), options.stage, options.json, std::cout, std::cerr,
                                            [](const char *context, const char *text) {
                                                return QCoreApplication::translate(context, text).toStdString();
                                            });
            });
        case TCommandLine::Action::GaugeStudy: {
            GaugeStudyRequest request;
            request.file = options.gaugeStudy;
            request.type = options.studyType;
            request.tolerance = options.studyTolerance;
            request.reference = options.studyReference;
            request.resolution = options.studyResolution;
            request.alpha = options.studyAlpha;
            request.json = options.json;
            auto figures = [&] {
                return GaugeStudyCommand(request, std::cout, std::cerr, [](const char *context, const char *text) {
                    return QCoreApplication::translate(context, text).toStdString();
                });
            };
            if (options.studyPdf.empty()) return SayBeforeQt(argc, argv, figures);
            // The report's fonts need a GUI application, off screen without a display.
            if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
            QGuiApplication application(argc, argv);
            std::setlocale(LC_NUMERIC, "C");
            Translations::Install();
            const int status = figures();
            if (status != 0) return status;
            return StudyReportPdf::Command(QString::fromStdString(options.gaugeStudy),
                                           QString::fromStdString(options.studyPdf), std::cerr);
        }
        case TCommandLine::Action::DatabaseSchema:
            std::cout << (options.schemaFrom ? Schema::UpgradeScript(*options.schemaFrom) : Schema::Sql());
            return 0;
        case TCommandLine::Action::Error:
            return SayBeforeQt(argc, argv, [&] {
                // Parsed again, now that the error can be said in the user's language.
                std::cerr << program << ": " << TCommandLine::Parse(argc, argv).error << '\n'
                          << TCommandLine::Usage(program);
                return 2;
            });
        case TCommandLine::Action::Run: break;
    }
    // A stop signal that comes before the window's loop watches for it waits
    // until it does, and ends the run as any other: status 0, the part written.
    TerminationSignals::HoldUntilWatched();
    // A reader that went away makes a write fail (EPIPE), which is handled.
    std::signal(SIGPIPE, SIG_IGN);

    const bool headless = !HasDisplay();
    if (headless) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string snapshot = options.snapshot;
    if (options.demo && snapshot.empty() && headless) snapshot = "roundness-demo.png";
    if (!snapshot.empty()) {
        if (!WhyNotWritable(snapshot).empty()) {
            return SayBeforeQt(argc, argv, [&] {
                const QString why = QString::fromStdString(WhyNotWritable(snapshot));
                std::cerr << program << ": "
                          << QCoreApplication::translate("main", "cannot write %1: %2")
                                 .arg(QString::fromStdString(snapshot), why)
                                 .toStdString()
                          << '\n';
                return 1;
            });
        }
    }
    Configuration::Given given;
    given.strict = options.strict;
    given.autoNext = options.autoNext;
    given.recordsFolder = options.records;
    // A demonstration keeps nothing unless asked to.
    given.noRecords = options.noRecords || (options.demo && !options.records);
    given.tolerance = options.tolerance;
    given.sizeMin = options.sizeMin;
    given.sizeMax = options.sizeMax;
    given.operatorId = options.operatorId;

    int exitCode = 0;
    // Without a display, standard output (the part lines) and standard error
    // (the messages) never hold up the measuring; they outlive the window
    // and the station, which print until they go.
    std::unique_ptr<NonBlockingOutput> out, errors;
    std::unique_ptr<gauge_sim::GaugeSimulator> gauge;
    try {
        if (options.demo) {
            gauge = std::make_unique<gauge_sim::GaugeSimulator>();
            gauge->SetCharTime(gauge_sim::GaugeSimulator::CharTimeFor(9600, 11));
            given.port = gauge->DevicePath();
        } else {
            given.port = options.port;
        }
    } catch (const std::exception &e) {
        const std::string why = e.what();
        return SayBeforeQt(argc, argv, [&] {
            std::cerr << program << ": "
                      << QCoreApplication::translate("main", "cannot start the simulated gauge: %1")
                             .arg(QString::fromStdString(why))
                             .toStdString()
                      << '\n';
            return 1;
        });
    }

    try {
        InitializeOrSayWhy(argc, argv);
        Translations::Install();
        const Configuration configuration = Configuration::Resolve(StationSettings::DefaultFile(), given);
        TForm1::Configured = configuration.window;
        Application->CreateForm(Form1);
        // Without a display the status line's messages go to standard error.
        if (headless) {
            out = std::make_unique<NonBlockingOutput>(STDOUT_FILENO);
            errors = std::make_unique<NonBlockingOutput>(STDERR_FILENO);
            errors->SetDroppedWords([](std::uint64_t lines) {
                const QString words = QCoreApplication::translate(
                    "main", "Messages dropped, as standard error could not take them in time: %1");
                return StatusPlaces::StampedLine(words.arg(lines)).toLocal8Bit().toStdString();
            });
            out->SetDroppedWords([&errors](std::uint64_t lines) {
                const QString words = QCoreApplication::translate(
                    "main", "Part lines dropped, as standard output could not take them in time: %1");
                errors->Write(StatusPlaces::StampedLine(words.arg(lines)).toLocal8Bit().toStdString());
                return std::string();
            });
            // Whoever read the part lines has gone: the run ends as on a stop
            // signal, the part in progress written.
            out->OnBroken([] {
                if (Application->MainForm()) Application->MainForm()->Close();
                if (!Application->Terminated()) Application->Terminate();
            });
            Form1->Places().EchoTo([&errors](const QString &message) {
                errors->Write(StatusPlaces::StampedLine(message).toLocal8Bit().toStdString());
            });
        }
        Reconnector reconnector(Form1);
        Station::Options stationOptions;
        stationOptions.reconnector = &reconnector;
        stationOptions.database = options.database;
        stationOptions.noDatabase = options.noDatabase;
        stationOptions.printParts = headless;
        if (headless) {
            stationOptions.print = [&out](const std::string &line) { out->Write(line + "\n"); };
            stationOptions.printError = [&errors](const std::string &line) { errors->Write(line + "\n"); };
        }
        Station station(Form1, configuration, stationOptions);
        ProcessStation process(Form1, station);
        StudyStation study(Form1, station);
        // The context menu, the station's, the process's and the study's commands in their order.
        auto *commands = new StationCommands(station, &process, Form1->Widget(), nullptr);
        commands->AddStudy(study);
        // Nobody could answer the sign-in without a display.
        if (!headless) commands->AskSignInAtStart();
        if (gauge) gauge->StartStreaming(DemoReadings(), kDemoPeriod, false);
        std::unique_ptr<DemoSnapshot> snapshotter;
        if (!snapshot.empty())
            snapshotter = std::make_unique<DemoSnapshot>(Form1, snapshot, kDemoDeadline, [&exitCode](int status) {
                exitCode = status;
                Application->Terminate();
            });
        // Without a window nobody would see that nothing is recorded: the
        // station has said why on standard error (once, stamped); the run ends.
        if (headless && !station.RecordsRefused().isEmpty()) {
            exitCode = 1;
        } else {
            Application->Run();
        }
    } catch (const std::exception &e) {
        Application->ShowException(e);
    }
    if (gauge) gauge->StopStreaming();
    return exitCode;
}
