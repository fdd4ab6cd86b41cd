/*
 * Runs an Xvfb server of its own, starts programs on it and measures how long the screen takes to
 * settle after a start or a click. The constructor spawns the server, learns its display number
 * through a pipe and opens the one connection that everything else uses, so Ready() has to hold
 * before other calls. A Program notes the picture and the time before it acts; SettledSince then
 * collects pictures until they stop changing and searches them from the oldest for the settled
 * state.
 */
#include "bench/virtual_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, which is how the DISPLAY and QT_QPA_PLATFORM set with setenv reach the
// child.
extern char** environ;

namespace {

// A tile has 256 pixels, so its count fits a Picture's unsigned short.
constexpr int kTile = 16;
// The screen is settled once it has not changed for this long: longer
// than the slowest change measured takes, so that the screen between a
// dialog closing and the rebuilt list is not taken for the result.
constexpr double kSettleSeconds = 2.5;
// Seconds from the moment measured; an action that changes nothing visible runs into this limit.
constexpr double kLongestWait = 20;

// The steady clock does not jump when the system time is set; only differences between two values
// mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts a program with its messages (Xvfb's notes on the displays it
// passes over, the programs' own) kept out of the table.
pid_t Spawn(const std::vector<std::string>& command) {
    // The pointers lead into the strings of `command`, which outlive the call; the null at the end
    // marks where the arguments stop.
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    // posix_spawn does not search PATH, so the first argument must be the program's path. It
    // returns an error number, 0 for success.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Waits without a limit, so that no zombie is left. The child must be a real process: kill with -1
// would signal every process this one may signal.
void End(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

using Picture = VirtualScreen::Picture;

// Both pictures must have the same number of tiles. A cursor lying across a tile border changes
// two.
bool LookAlike(const Picture& a, const Picture& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing <= 2;
}

} // namespace

struct VirtualScreen::Connection {
    Display* display = nullptr;
    // The connection exists before the display is opened, and stays without one when the server
    // fails.
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    Picture Take() const {
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        // Rounded up so that the edges are counted: 800 by 600 gives 50 by 38 tiles, the last row
        // only 8 pixels high.
        const int across = (attributes.width + kTile - 1) / kTile;
        const int down = (attributes.height + kTile - 1) / kTile;
        Picture tiles(static_cast<std::size_t>(across * down), 0);
        if (!image)
            return tiles;
        for (int y = 0; y < attributes.height; ++y) {
            // Each pixel is read as 32 bits, as the server's 24-bit depth is stored; rows are
            // bytes_per_line apart.
            const auto* row =
                reinterpret_cast<const unsigned*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned pixel = row[x];
                const unsigned light =
                    ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
                // Dark means a channel average below 96: grey 0x40 sums to 192 and counts, grey
                // 0x80 sums to 384 and does not. The pixel at x 100, y 40 falls in tile 2 * 50 + 6
                // = 106.
                if (light < 3 * 96)
                    ++tiles[static_cast<std::size_t>((y / kTile) * across + x / kTile)];
            }
        }
        XDestroyImage(image);
        return tiles;
    }

    // The shown top-level window of that title, as the programs name them,
    // or of a title that starts so when the rest changes (a program's name
    // and state in it).
    std::optional<Window> Find(const std::string& title, bool titleStart = false) const {
        Window root = DefaultRootWindow(display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count))
            return std::nullopt;
        std::optional<Window> found;
        // XQueryTree lists the windows from bottom to top, so going backwards finds the topmost
        // match first.
        for (unsigned i = count; i-- > 0 && !found;) {
            // Qt names its windows in UTF-8, which XFetchName does not
            // give; the titles looked for are plain ASCII.
            XWindowAttributes attributes{};
            XTextProperty name{};
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && XGetWMName(display, children[i], &name) &&
                name.value) {
                const std::string shown(reinterpret_cast<const char*>(name.value), name.nitems);
                if (titleStart ? shown.starts_with(title) : shown == title)
                    found = children[i];
                XFree(name.value);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    bool PressAt(const std::string& title, int x, int y) const {
        const std::optional<Window> window = Find(title);
        if (!window)
            return false;
        int screenX = 0;
        int screenY = 0;
        Window child = 0;
        // XTest moves the pointer in screen coordinates, while x and y count from the window's
        // corner.
        XTranslateCoordinates(display, *window, DefaultRootWindow(display), x, y, &screenX,
                              &screenY, &child);
        XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        // Sends the buffered events out now; nothing here waits for the program to handle them.
        XFlush(display);
        return true;
    }

    // The keys go to whichever window has the focus, so TypeAt clicks first.
    void Type(const std::string& text) const {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        for (const char c : text) {
            const char name[2] = {c, 0};
            // Letters and digits are the names of their own key symbols; the space has a name of
            // its own.
            const KeySym symbol = c == ' ' ? XK_space : XStringToKeysym(name);
            const KeyCode key = XKeysymToKeycode(display, symbol);
            // Both cases of a letter share a key, so a capital needs Shift held around it.
            const bool upper = c >= 'A' && c <= 'Z';
            if (upper)
                XTestFakeKeyEvent(display, shift, True, CurrentTime);
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XTestFakeKeyEvent(display, key, False, CurrentTime);
            if (upper)
                XTestFakeKeyEvent(display, shift, False, CurrentTime);
        }
        XFlush(display);
    }
};

bool VirtualScreen::Shows(const std::string& titleStart) const {
    return connection_->Find(titleStart, true).has_value();
}

bool VirtualScreen::PressWithControl(const std::string& titleStart, unsigned long key) {
    Display* const display = connection_->display;
    const std::optional<Window> window = connection_->Find(titleStart, true);
    if (!window)
        return false;
    // No window manager hands out the keyboard here: the window is given it.
    XSetInputFocus(display, *window, RevertToParent, CurrentTime);
    XSync(display, False);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    // The last argument is a delay in milliseconds before the event: the key goes down 20 after
    // Ctrl, is held for 60, and Ctrl is released 20 later.
    XTestFakeKeyEvent(display, code, True, 20);
    XTestFakeKeyEvent(display, code, False, 60);
    XTestFakeKeyEvent(display, control, False, 20);
    XSync(display, False);
    return true;
}

// Any early return leaves the display null, which is what Ready() reports.
VirtualScreen::VirtualScreen() : connection_(std::make_unique<Connection>()) {
    int ready[2];
    if (pipe(ready) != 0)
        return;
    // Xvfb writes the display number it took to the descriptor once it
    // accepts connections.
    const std::string descriptor = std::to_string(ready[1]);
    server_ = Spawn({"/usr/bin/Xvfb", "-displayfd", descriptor, "-screen", "0", "800x600x24", "-br",
                     "-nolisten", "tcp"});
    // This process's copy of the writing end must go before the read, or the read would never end
    // if Xvfb quit without writing.
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = server_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
    close(ready[0]);
    if (got <= 0)
        return;
    // atoi stops at the line break after the digits: "7\n" becomes ":7".
    name_ = ":" + std::to_string(std::atoi(number));
    connection_->display = XOpenDisplay(name_.c_str());
}

VirtualScreen::~VirtualScreen() {
    // The connection closes while the server still runs; Xlib ends the whole process when its
    // server vanishes under it.
    connection_.reset();
    if (server_ > 0)
        End(server_);
}

bool VirtualScreen::Ready() const {
    return connection_->display != nullptr;
}

VirtualScreen::Program::Program(VirtualScreen& screen, const std::vector<std::string>& command)
    : screen_(screen) {
    // The program shows its windows on this screen, whatever platform this
    // process uses.
    const char* const platform = std::getenv("QT_QPA_PLATFORM");
    // Copied, since setenv may invalidate the pointer that getenv gave.
    const std::string before = platform ? platform : "";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", screen.name_.c_str(), 1);
    // Taken before the spawn, so that nothing the program draws is in it and the time includes
    // creating the process.
    before_ = screen.connection_->Take();
    start_ = Now();
    pid_ = Spawn(command);
    if (platform)
        setenv("QT_QPA_PLATFORM", before.c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");
}

VirtualScreen::Program::~Program() {
    if (pid_ > 0)
        End(pid_);
}

// Every picture is kept, because which one was the first settled one is known only afterwards.
std::optional<double> VirtualScreen::Program::SettledSince(double moment, Picture before) {
    if (pid_ <= 0)
        return std::nullopt;
    struct Taken {
        double at;
        Picture picture;
    };
    std::vector<Taken> pictures;
    // The pictures of the last settling time: at most a cursor's two, and
    // not the screen as it was before the moment.
    std::vector<const Picture*> states;
    const auto settled = [&] {
        // Until a full settling time has passed, the pictures cannot show that the screen was
        // still.
        if (pictures.back().at < kSettleSeconds)
            return false;
        states.clear();
        // Goes from the newest picture back through the settling time, gathering the distinct
        // ones; a third means that the screen is still changing.
        for (std::size_t i = pictures.size(); i-- > 0;) {
            if (pictures.back().at - pictures[i].at > kSettleSeconds)
                break;
            bool known = false;
            for (const Picture* state : states)
                known = known || *state == pictures[i].picture;
            if (!known)
                states.push_back(&pictures[i].picture);
            if (states.size() > 2)
                return false;
        }
        return (states.size() == 1 || LookAlike(*states[0], *states[1])) &&
               !LookAlike(*states[0], before);
    };
    for (;;) {
        pictures.push_back({Now() - moment, screen_.connection_->Take()});
        if (settled())
            break;
        if (pictures.back().at > kLongestWait)
            return std::nullopt;
        // A program that has ended is reaped here, and the -1 keeps the destructor from signalling
        // a process number no longer its own.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return std::nullopt;
        }
        // Xvfb draws the program's requests too: it is left time for them.
        usleep(2000);
    }
    // If the final picture first appears at 0.4 s, the loop ends near 2.9 s but the answer is 0.4.
    // The states point into `pictures`, which no longer grows here.
    for (const Taken& taken : pictures)
        for (const Picture* state : states)
            if (taken.picture == *state)
                return taken.at;
    return std::nullopt;
}

std::optional<double> VirtualScreen::Program::Started() {
    return SettledSince(start_, before_);
}

std::optional<double> VirtualScreen::Program::Click(const std::string& title, int x, int y) {
    // Picture and time both precede the press, so no reaction to the click is missed.
    Picture before = screen_.connection_->Take();
    const double clicked = Now();
    if (!screen_.connection_->PressAt(title, x, y))
        return std::nullopt;
    return SettledSince(clicked, std::move(before));
}

bool VirtualScreen::Program::TypeAt(const std::string& title, int x, int y,
                                    const std::string& text) {
    if (!screen_.connection_->PressAt(title, x, y))
        return false;
    screen_.connection_->Type(text);
    return true;
}

// The program is ended by its destructor, after the time has been worked out.
std::optional<double> VirtualScreen::TimeToSettledScreen(const std::vector<std::string>& command) {
    Program program(*this, command);
    return program.Started();
}
