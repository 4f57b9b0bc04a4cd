#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <functional>
#include <string>

#include "TApplication.h"
#include "TForm1.h"
#include "TQtText.h"
#include "TSerialPorts.h"

// The colours the window draws in, as a picture of it has them.
inline const QColor kSilver(192, 192, 192), kRed(255, 0, 0), kBlue(0, 0, 255), kAqua(0, 255, 255), kLime(0, 255, 0),
    kFuchsia(255, 0, 255);

// Opens the real window as the program does, on a device of the test's
// choosing, and closes it after the test.
class Form1Fixture : public testing::Test {
protected:
    static constexpr const char *MissingDevice = "/dev/roundness-test-no-such-tty";

    void TearDown() override {
        Application->DestroyForms();
        TForm1::Configured = {};
        TSerialPorts::ClearAssignments();
    }

    void OpenWindow(const std::string &device) {
        TSerialPorts::ClearAssignments();
        TForm1::Configured.portDevice = device;
        Application->CreateForm(Form1);
        ASSERT_NE(Form1, nullptr);
    }

    // Lets the Qt loop run until pred holds. The limit only stops a hang:
    // a loaded machine may take far longer than an idle one.
    static bool PumpUntil(const std::function<bool()> &pred, int limitMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (!pred()) {
            if (timer.elapsed() > limitMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static void PumpFor(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The whole status line, its places joined by " | ".
    static std::string Status() { return Form1->StatusLine->Caption().str(); }
    // One place's whole text.
    static std::string Place(StatusPlaces::Place place) { return Form1->StatusLine->PlaceAt(place).text.toStdString(); }
    static std::string PortStatus() { return Place(StatusPlaces::PortPlace); }
    // The tooltips of the places shown, joined as Status() joins them.
    static std::string Tooltips() {
        QStringList tips;
        for (int i = 0; i < Form1->StatusLine->Places(); ++i)
            if (!Form1->StatusLine->Label(i)->isHidden()) tips << Form1->StatusLine->Label(i)->toolTip();
        return tips.join(" | ").toStdString();
    }
};
