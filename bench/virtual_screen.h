#pragma once
// A virtual X screen (Xvfb) for the benchmarks that start whole programs as
// a user does, and the time from a program's start to the moment the screen
// shows what it settles on.
//
// The screen is read back every few milliseconds and each picture is kept as
// the count of dark pixels in each tile of 16 by 16 (text and frames are
// dark on light faces). Once the screen has stopped changing, the program
// has painted all it paints at start; its start time is that of the first
// picture that already looked like the last one. The screen must have
// changed once (the program's window shown) before it counts as settled. A blinking text cursor
// changes one tile, so pictures that differ in one tile look alike.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class VirtualScreen {
  public:
    // Starts Xvfb on a free display; Ready() false when that failed.
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool Ready() const;
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

    // Starts the program (the environment is this process's with DISPLAY
    // set to the screen), waits until the screen has not changed for
    // `settle` seconds, ends the program and gives the seconds from its
    // start to the first picture like the last one; a negative number when
    // the program ended by itself or the screen never settled.
    double TimeToSettledScreen(const std::vector<std::string>& command, double settle = 1.5);

  private:
    struct Connection;
    pid_t server_ = -1;
    std::string name_;
    std::unique_ptr<Connection> connection_;
};
