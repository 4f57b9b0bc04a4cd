#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Connection.h"

class TForm1;

// The demo's picture: once a part is complete, the window's five commands,
// then the window into a PNG file; a deadline ends a demo whose gauge sent
// no part. It listens to the window's events; the window may close first,
// and then no picture is taken.
class DemoSnapshot : public QObject {
public:
    // done: told once, with the program's exit status (0: written).
    DemoSnapshot(TForm1 *form, std::string file, std::chrono::milliseconds deadline, std::function<void(int)> done);

private:
    void NoPart();
    void Take();
    void Done(int status);

    TForm1 *form_;  // null once the window has closed
    std::string file_;
    std::function<void(int)> done_;
    bool over_ = false;
    std::vector<Connection> connections_;
};
