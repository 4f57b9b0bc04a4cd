// Preloaded into the roundness program by the start-up benchmark: reports the
// moment the first top-level window has been exposed and painted, then ends
// the process at once. The program itself is not changed.
//
// Report on stderr: "roundness-bench-shown NS" with NS on CLOCK_MONOTONIC.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

class TShownProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!fired_ && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isTopLevel()) {
                fired_ = true;
                // Queued: runs once the expose, and the paint it triggers, are done.
                QTimer::singleShot(0, [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    char line[64];
                    const int n = std::snprintf(line, sizeof line, "roundness-bench-shown %lld\n",
                                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    [[maybe_unused]] const auto w = write(STDERR_FILENO, line, static_cast<size_t>(n));
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    bool fired_ = false;
};

void InstallShownProbe() { QCoreApplication::instance()->installEventFilter(new TShownProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallShownProbe)
