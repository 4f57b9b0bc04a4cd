/*
 * Takes the demo's picture once the simulated gauge completes a part, and ends the demo with an
 * exit status. The constructor subscribes to the window's part and closed events and arms the
 * deadline. Take clicks the five buttons and saves a grab of the window, and NoPart reports that
 * no part came. Done sets over_ and drops the subscriptions, so a later Take or NoPart returns at
 * once.
 */
#include "DemoSnapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <iostream>

#include "TButton.h"
#include "TForm1.h"

DemoSnapshot::DemoSnapshot(TForm1 *form, std::string file, std::chrono::milliseconds deadline,
                           std::function<void(int)> done)
    : form_(form), file_(std::move(file)), done_(std::move(done)) {
    // A zero timer defers the picture until this event has been handled; the timer is tied to this
    // object and does not fire after it is destroyed.
    connections_.push_back(form->Events.parts.Connect([this](const MeasurementEvents::Part &part) {
        // After the window has shown the last sample.
        if (part.change == MeasurementEvents::Part::Change::Completed) QTimer::singleShot(0, this, [this] { Take(); });
    }));
    // After the window closes, Take finds no form and does nothing, so only the deadline ends the
    // demo, with status 1.
    connections_.push_back(form->Events.closed.Connect([this](const auto &) {
        connections_.clear();
        form_ = nullptr;
    }));
    QTimer::singleShot(deadline, this, [this] { NoPart(); });
}

void DemoSnapshot::Done(int status) {
    over_ = true;
    connections_.clear();
    if (done_) done_(status);
}

void DemoSnapshot::NoPart() {
    if (over_) return;
    std::cerr << "roundness: "
              << QCoreApplication::translate("main", "the simulated gauge sent no complete part").toStdString() << '\n';
    Done(1);
}

void DemoSnapshot::Take() {
    if (over_ || !form_) return;
    for (TButton *button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4, form_->Button5})
        button->Click();
    QFile out(QString::fromStdString(file_));
    if (out.open(QIODevice::WriteOnly) && form_->Widget()->grab().save(&out, "PNG") && out.flush()) {
        const QString written = QString::fromStdString(std::filesystem::absolute(file_).string());
        std::cout << "roundness: "
                  << QCoreApplication::translate("main", "wrote the window to %1").arg(written).toStdString()
                  << std::endl;
        Done(0);
        return;
    }
    std::cerr << "roundness: "
              << QCoreApplication::translate("main", "cannot write %1: %2")
                     .arg(QString::fromStdString(file_), out.errorString())
                     .toStdString()
              << '\n';
    Done(1);
}
