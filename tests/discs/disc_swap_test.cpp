// A two-disc set in DOSBox, changed as a user does it: DOSBox runs on a
// virtual X screen (Xvfb) so that it has a real window, our own SWAP.COM,
// started through the launcher, waits for a file that only the second disc
// holds, and the test presses DOSBox's disc-change key (Ctrl+F4) on that
// window with XTest.

#include "tests/discs/made_images.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <QProcess>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Xvfb on a free display, with a connection to it; the server is ended when
// this goes, which also ends every program still showing a window there.
class XScreen {
  public:
    XScreen() {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        // Xvfb writes the display number it took to the descriptor once it
        // accepts connections; its own messages are kept out of the log.
        const std::string descriptor = std::to_string(ready[1]);
        std::vector<std::string> command{kXvfb, "-displayfd", descriptor,  "-screen",
                                         "0",   "640x480x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& argument : command)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&server_, kXvfb, &actions, nullptr, argv.data(), environ) != 0)
            server_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char number[16] = {};
        const ssize_t got = server_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
        close(ready[0]);
        if (got <= 0)
            return;
        name_ = ":" + std::to_string(std::atoi(number));
        display_ = XOpenDisplay(name_.c_str());
    }

    ~XScreen() {
        if (display_)
            XCloseDisplay(display_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ready() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }

    // The shown top-level window whose title starts so.
    std::optional<Window> find(const std::string& titleStart) const {
        Window root = DefaultRootWindow(display_);
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return std::nullopt;
        std::optional<Window> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            XTextProperty title{};
            if (XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable && XGetWMName(display_, children[i], &title) &&
                title.value) {
                if (std::string(reinterpret_cast<const char*>(title.value), title.nitems)
                        .starts_with(titleStart))
                    found = children[i];
                XFree(title.value);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    // Gives the window the keyboard and presses Ctrl and the key together,
    // as the keyboard would send them.
    void pressWithControl(Window window, KeySym key) const {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
        const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, control, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, 20);
        XTestFakeKeyEvent(display_, code, False, 60);
        XTestFakeKeyEvent(display_, control, False, 20);
        XSync(display_, False);
    }

  private:
    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

class DiscSwapTest : public RootTest {
  protected:
    void SetUp() override {
        if (const std::string missing = DiscToolsMissing(); !missing.empty())
            GTEST_SKIP() << missing;
        if (!fs::exists(HelloProgram("SWAP.COM")))
            GTEST_SKIP() << "SWAP.COM was not built (nasm is missing)";
        if (!win::FindRunner(win::kDosRunner))
            GTEST_SKIP() << "DOSBox is not installed";
        if (access(kXvfb, X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb), so DOSBox has no "
                            "window to take its disc-change key";
    }

    // The launcher with the virtual screen as its desktop, so that DOSBox
    // opens a real window there; sound stays off.
    ProgramRun launcher(const XScreen& screen, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_VIDEODRIVER"})
            environment.remove(name);
        environment.insert("DISPLAY", QString::fromStdString(screen.name()));
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.insert("VANTOREL_ROOT", QString::fromStdString(root.path().string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(root.path().string()));
        process.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "launcher").string()),
                      arguments);
        ProgramRun run;
        run.finished = process.waitForFinished(30000);
        if (!run.finished)
            process.kill();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    // A file's first line, without DOSBox's dot in the label (it writes the
    // label as an 8.3 file name).
    static std::string labelIn(const fs::path& file) {
        std::string text = TempRoot::readFile(file);
        std::string label = text.substr(0, text.find("\r\n"));
        std::erase(label, '.');
        return label;
    }
};

TEST_F(DiscSwapTest, ProgramWaitingForTheSecondDiscFindsItAfterTheDiscChangeKey) {
    XScreen screen;
    ASSERT_TRUE(screen.ready()) << "Xvfb did not start";

    const fs::path images = root.path() / "images";
    MakeIso(images / "disc1.iso", "DISC1", {{"DISC1.TXT", "disc one\r\n"}});
    MakeIso(images / "disc2.iso", "DISC2", {{"DISC2.TXT", "disc two\r\n"}});
    const ProgramRun map = launcher(
        screen, {"--map-drive", "D", QString::fromStdString((images / "disc1.iso").string()),
                 QString::fromStdString((images / "disc2.iso").string())});
    ASSERT_EQ(map.exitCode, 0) << map.err;
    CopyHelloProgram("SWAP.COM", root.driveC() / "GAMES");
    const ProgramRun add =
        launcher(screen, {"--add", "Swap", "--run-file", R"(C:\GAMES\SWAP.COM D:\DISC2.TXT)"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    const ProgramRun run = launcher(screen, {"--run", "Swap"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The program has seen the first disc and waits for the second.
    const fs::path first = root.driveC() / "GAMES/FIRST.TXT";
    const fs::path after = root.driveC() / "GAMES/AFTER.TXT";
    ASSERT_TRUE(WaitUntil([&] { return TempRoot::readFile(first).ends_with("\r\n"); }, 30s))
        << "SWAP.COM did not start";
    EXPECT_EQ(labelIn(first), "DISC1");
    std::optional<Window> dosbox;
    ASSERT_TRUE(WaitUntil([&] { return (dosbox = screen.find("DOSBox")).has_value(); }, 10s))
        << "no DOSBox window on the screen";
    EXPECT_FALSE(fs::exists(after)) << TempRoot::readFile(after);

    screen.pressWithControl(*dosbox, XK_F4);

    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string text = TempRoot::readFile(after);
            return text.ends_with("END\r\n") || text.ends_with("NO DISC\r\n");
        },
        30s))
        << "SWAP.COM did not finish";
    EXPECT_EQ(labelIn(after), "DISC2");
    const std::string text = TempRoot::readFile(after);
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), "disc two\r\nEND\r\n");
}

} // namespace
