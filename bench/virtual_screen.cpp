#include "bench/virtual_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTile = 16;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts a program with its messages (Xvfb's notes on the displays it
// passes over, the programs' own) kept out of the table.
pid_t Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

void End(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

using Picture = std::vector<unsigned short>; // dark pixels per tile

bool LookAlike(const Picture& a, const Picture& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing <= 1;
}

} // namespace

struct VirtualScreen::Connection {
    Display* display = nullptr;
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
        const int across = (attributes.width + kTile - 1) / kTile;
        const int down = (attributes.height + kTile - 1) / kTile;
        Picture tiles(static_cast<std::size_t>(across * down), 0);
        if (!image)
            return tiles;
        for (int y = 0; y < attributes.height; ++y) {
            const auto* row =
                reinterpret_cast<const unsigned*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned pixel = row[x];
                const unsigned light =
                    ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
                if (light < 3 * 96)
                    ++tiles[static_cast<std::size_t>((y / kTile) * across + x / kTile)];
            }
        }
        XDestroyImage(image);
        return tiles;
    }
};

VirtualScreen::VirtualScreen() : connection_(std::make_unique<Connection>()) {
    int ready[2];
    if (pipe(ready) != 0)
        return;
    // Xvfb writes the display number it took to the descriptor once it
    // accepts connections.
    const std::string descriptor = std::to_string(ready[1]);
    server_ = Spawn({"/usr/bin/Xvfb", "-displayfd", descriptor, "-screen", "0", "800x600x24", "-br",
                     "-nolisten", "tcp"});
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = server_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
    close(ready[0]);
    if (got <= 0)
        return;
    name_ = ":" + std::to_string(std::atoi(number));
    connection_->display = XOpenDisplay(name_.c_str());
}

VirtualScreen::~VirtualScreen() {
    connection_.reset();
    if (server_ > 0)
        End(server_);
}

bool VirtualScreen::Ready() const {
    return connection_->display != nullptr;
}

double VirtualScreen::TimeToSettledScreen(const std::vector<std::string>& command, double settle) {
    // The program shows its windows on this screen, whatever platform this
    // process uses.
    const char* const platform = std::getenv("QT_QPA_PLATFORM");
    const std::string before = platform ? platform : "";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", name_.c_str(), 1);
    const double start = Now();
    const pid_t program = Spawn(command);
    if (platform)
        setenv("QT_QPA_PLATFORM", before.c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");
    if (program < 0)
        return -1;

    struct Taken {
        double at;
        Picture picture;
    };
    std::vector<Taken> pictures;
    // The screen as it was before the program showed anything does not
    // count as settled.
    std::optional<double> changed;
    bool settled = false;
    for (;;) {
        Taken taken{Now() - start, connection_->Take()};
        if (!pictures.empty() && !LookAlike(pictures.back().picture, taken.picture))
            changed = taken.at;
        pictures.push_back(std::move(taken));
        settled = changed && pictures.back().at - *changed >= settle;
        if (settled || pictures.back().at > 60)
            break;
        if (waitpid(program, nullptr, WNOHANG) == program)
            return -1;
        // Xvfb draws the program's requests too: it is left time for them.
        usleep(2000);
    }
    End(program);
    if (!settled)
        return -1;
    const Picture& last = pictures.back().picture;
    for (const Taken& taken : pictures)
        if (LookAlike(taken.picture, last))
            return taken.at;
    return -1;
}
