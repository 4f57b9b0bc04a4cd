#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "Connection.h"
#include "PortWaiter.h"
#include "TForm1.h"

// Keeps the window's port open: when the reader ends on an error, or the
// port cannot be opened (missing, busy, no permission), it waits for the
// port by the same name and opens it again through the component, with no
// dialog. The part in progress keeps its samples; the status line shows the
// wait. It hears the port through the window's events.
class Reconnector : public QObject {
public:
    explicit Reconnector(TForm1 *form);
    ~Reconnector() override;

    // Opens the port again at once (another port was chosen); waits for it
    // when that fails.
    void Reopen();
    bool Waiting() const { return waiter_.Waiting(); }

private:
    void StartWaiting();
    bool TryOpen();

    TForm1 *form_;      // null once it has closed
    std::string name_;  // the name the port is opened by
    PortWaiter waiter_;
    std::vector<Connection> connections_;
};
