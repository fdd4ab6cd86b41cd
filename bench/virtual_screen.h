#pragma once
// A virtual X screen (Xvfb) on which whole programs are started as a user
// starts them and acted on with the pointer and the keyboard (XTest): the
// benchmarks time each action to the moment the screen shows what the
// program settles on, and tests press keys on a program's window.
//
// The screen is read back every few milliseconds and each picture is kept as
// the count of dark pixels in each tile of 16 by 16 (text and frames are
// dark on light faces). The program has painted all it paints for an action
// once, for two and a half seconds, the screen shows one picture, or two that differ
// in at most two tiles (a blinking text cursor), and that picture differs
// from the screen before the action in more than two tiles. The action's
// time is that of the first picture exactly like one of those.

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class VirtualScreen {
  public:
    using Picture = std::vector<unsigned short>; // dark pixels per tile

    // Starts Xvfb on a free display; Ready() false when that failed.
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool Ready() const;
    // The display's name, for programs started on it by other means.
    const std::string& Name() const { return name_; }
    // Whether a window whose title starts so is shown.
    bool Shows(const std::string& titleStart) const;
    // Gives that window the keyboard and presses the key (an X key symbol)
    // with Ctrl held, as a keyboard sends them; false when there is no such
    // window.
    bool PressWithControl(const std::string& titleStart, unsigned long key);

    // A program started on the screen (the environment is this process's,
    // with DISPLAY set to the screen and Qt's platform to X); ended when
    // this goes.
    class Program {
      public:
        Program(VirtualScreen& screen, const std::vector<std::string>& command);
        ~Program();
        Program(const Program&) = delete;
        Program& operator=(const Program&) = delete;

        // Seconds from the program's start to the screen it settles on.
        std::optional<double> Started();
        // Clicks at a place of the window of that title (in the window's own
        // coordinates) and gives the seconds from the click to the screen
        // the program settles on; nothing when there is no such window, the
        // program ended or the screen never settled.
        std::optional<double> Click(const std::string& title, int x, int y);
        // Clicks at the place without waiting for the screen, then types
        // the text there.
        bool TypeAt(const std::string& title, int x, int y, const std::string& text);

      private:
        // Seconds from the moment to the settled screen, the screen as it
        // was before the moment given.
        std::optional<double> SettledSince(double moment, Picture before);
        VirtualScreen& screen_;
        Picture before_;
        pid_t pid_ = -1;
        double start_ = 0;
    };

    // Starts the program, gives its start time, and ends it.
    std::optional<double> TimeToSettledScreen(const std::vector<std::string>& command);

  private:
    struct Connection;
    pid_t server_ = -1;
    std::string name_;
    std::unique_ptr<Connection> connection_;
};
