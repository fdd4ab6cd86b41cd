// Starts a program and prints the milliseconds from its start to the first
// drawing into its top-level window of the given title that leaves more
// than one colour in it: the window painted with its contents, as a user
// first sees it, not the plain background the X server fills in at the
// map. Then it ends the program (SIGTERM) and waits for it.
//
//   bench_first_paint TITLE PROGRAM [ARGUMENT...]
//
// Needs a display without a compositor (Xvfb), where what a program draws
// goes into its window at once.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGiveUpSeconds = 120;

std::string TitleOf(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    std::string title = name;
    XFree(name);
    return title;
}

// Whether the window holds more than one colour, by a grid of its pixels.
bool HasContent(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < attributes.height && !varied; y += 2)
        for (int x = 0; x < attributes.width && !varied; x += 2)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // a window that went away meanwhile
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    int damageEvents = 0;
    int damageErrors = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
        std::fprintf(stderr, "%s: no display with the DAMAGE extension\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    double painted = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (painted < 0 && Clock::now() - start < std::chrono::seconds(kGiveUpSeconds)) {
        if (!XPending(display)) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "%s: %s ended before its window was painted\n", argv[0],
                             argv[2]);
                return 1;
            }
            poll(&connection, 1, 100);
            continue;
        }
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Every drawing into a top-level window is reported.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvents + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (TitleOf(display, damage.drawable) == title && HasContent(display, damage.drawable))
                painted = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            XDamageSubtract(display, damage.damage, None, None);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    if (painted < 0) {
        std::fprintf(stderr, "%s: no window \"%s\" painted within %d s\n", argv[0], title.c_str(),
                     kGiveUpSeconds);
        return 1;
    }
    std::printf("%.1f\n", painted);
    return 0;
}
