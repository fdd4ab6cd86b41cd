// A two-disc set in DOSBox, changed as a user does it: DOSBox runs on a
// virtual X screen (Xvfb) so that it has a real window, our own SWAP.COM,
// started through the launcher, waits for a file that only the second disc
// holds, and the test presses DOSBox's disc-change key (Ctrl+F4) on that
// window with XTest.

#include "bench/virtual_screen.h"
#include "tests/discs/made_images.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <QProcess>

#include <X11/keysym.h>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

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
    ProgramRun launcher(const VirtualScreen& screen, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_VIDEODRIVER"})
            environment.remove(name);
        environment.insert("DISPLAY", QString::fromStdString(screen.Name()));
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
    // Ending the screen also ends a DOSBox still showing its window there.
    VirtualScreen screen;
    ASSERT_TRUE(screen.Ready()) << "Xvfb did not start";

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
    ASSERT_TRUE(WaitUntil([&] { return screen.Shows("DOSBox"); }, 10s))
        << "no DOSBox window on the screen";
    EXPECT_FALSE(fs::exists(after)) << TempRoot::readFile(after);

    ASSERT_TRUE(screen.PressWithControl("DOSBox", XK_F4));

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
