// Recorded setups run through the launcher from a shell, as a user runs
// them: a DOS setup program of ours (SETUP.COM, assembled with nasm) in
// DOSBox, which makes C:\GAME with files, appends to C:\AUTOEXEC.BAT,
// writes C:\CONFIG.SYS anew and deletes C:\OLD.TXT; and a Windows
// installer built with makensis in Wine, which installs into Program Files,
// the Start Menu and the registry. Taken back by `remove` or by the
// launcher's undo, drive C must be as it was, file by file.

#include "common/line_list.h"
#include "platform/processes.h"
#include "platform/wine.h"
#include "platform/wine_registry.h"
#include "remove/logic/install_folder.h"
#include "remove/logic/leftovers.h"
#include "tests/processes/hello_programs.h"
#include "tests/processes/wait_until.h"
#include "tests/setup_record/dos_setup.h"
#include "tests/shell/shell_program.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

class DosSetupTest : public RootTest {
  protected:
    static std::string Missing() { return DosSetupMissing(); }

    // Drive C as the user has it before the setup, with an entry "Game"
    // whose SETUP file is the setup (with arguments).
    void LayOut(const std::string& arguments = {}) {
        const fs::path c = root.driveC();
        LayOutDosDrive(c);
        TempRoot::writeFile(c / "WINDOWS/games.ini",
                            "Game\r\nC:\\GAME\\GAME.COM\r\nC:\\DISK\\SETUP.COM" + arguments +
                                "\r\n \r\n");
        before_ = TreeUnder(c);
    }

    ProgramRun Run(const char* program, const QStringList& arguments) const {
        return RunProgram(program, arguments, root.path(), root.path());
    }

    void ExpectDriveAsBefore() const { EXPECT_EQ(TreeUnder(root.driveC()), before_); }

    // How a setup is stopped: its process killed, or the launcher
    // interrupted as Ctrl+C does; and how the launcher then says it ended.
    struct Stop {
        bool interruptLauncher;
        const char* how;
    };
    static constexpr Stop kKilled{false, "signal 9"};

    // Starts the recorded setup of the entry, stops it once `written` holds
    // and its process (of that name) is the launcher's child (once the
    // start's watch has handed it over), and undoes what it did.
    void KillSetupThenUndo(const std::string& entry, const std::function<bool()>& written,
                           const QString& process, const char* recordLine,
                           const Stop& stop = kKilled) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(display);
        environment.insert("VANTOREL_ROOT", QString::fromStdString(root.path().string()));
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        launcher.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "launcher").string()),
                       {"--setup", QString::fromStdString(entry), "--record"});
        ASSERT_TRUE(launcher.waitForStarted());
        ASSERT_TRUE(WaitUntil(written, std::chrono::seconds(90)));
        std::vector<pid_t> setup;
        ASSERT_TRUE(WaitUntil(
            [&] {
                setup = ChildrenOf(launcher.processId(), process);
                return !setup.empty();
            },
            std::chrono::seconds(30)));
        if (stop.interruptLauncher)
            ::kill(static_cast<pid_t>(launcher.processId()), SIGINT);
        else
            for (const pid_t child : setup)
                ::kill(child, SIGKILL);
        ASSERT_TRUE(launcher.waitForFinished(60000));
        EXPECT_EQ(launcher.exitCode(), 1);
        EXPECT_EQ(launcher.readAllStandardError().toStdString(),
                  "The setup of " + entry + " failed (" + stop.how +
                      "); undo its changes with: launcher --undo-setup \"" + entry + "\".\n");
        EXPECT_TRUE(launcher.readAllStandardOutput().contains(recordLine));

        const ProgramRun undo = Run("launcher", {"--undo-setup", QString::fromStdString(entry)});
        EXPECT_EQ(undo.exitCode, 0) << undo.err;
        ExpectDriveAsBefore();
    }

    std::map<std::string, std::string> before_;
};

struct TakeBackCase {
    const char* name;
    const char* program;
    QStringList arguments;
};

void PrintTo(const TakeBackCase& c, std::ostream* out) {
    *out << c.name;
}

class TakeBackTest : public DosSetupTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBackTest, KeepsTheRecordAndLeavesTheDriveAsBefore) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    const ProgramRun setup = Run("launcher", {"--setup", "Game", "--record"});
    ASSERT_TRUE(setup.finished);
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_EQ(setup.out, "Recorded the setup of Game: C:\\DISK\\SETUP.COM\n"
                         "Added: 2 files, 2 folders\n"
                         "Changed: 2 files\n"
                         "Deleted: 1 file, 0 folders\n"
                         "Folders: C:\\GAME\n"
                         "Programs: C:\\GAME\\GAME.COM\n"
                         "Record: C:\\GAME\\unin.ini\n");
    const fs::path c = root.driveC();
    EXPECT_EQ(TempRoot::readFile(c / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\nSET GAME=C:\\GAME\r\n");
    EXPECT_FALSE(fs::exists(c / "OLD.TXT"));

    const ProgramRun undo = Run(GetParam().program, GetParam().arguments);
    ASSERT_TRUE(undo.finished);
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    ExpectDriveAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Dos, TakeBackTest,
                         ::testing::Values(TakeBackCase{"KeepThenRemove",
                                                        "remove",
                                                        {"--unattended", "--folder", "C:\\GAME"}},
                                           TakeBackCase{
                                               "Undo", "launcher", {"--undo-setup", "Game"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file the setup wrote and the user changed since is the user's: the
// removal asks about it with the files it did not put there, and keeps it.
TEST_F(DosSetupTest, AFileChangedSinceTheSetupIsKeptAndAskedAbout) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    ASSERT_EQ(Run("launcher", {"--setup", "Game", "--record"}).exitCode, 0);
    const fs::path c = root.driveC();
    TempRoot::writeFile(c / "GAME/DATA/LEVEL1.DAT", "MY OWN LEVEL\r\n");

    LineList un;
    un.loadFromFile("C:\\GAME\\unin.ini");
    const uninstall::InstallFolderPlan plan = uninstall::PlanInstallFolder(un, "C:\\GAME");
    EXPECT_TRUE(plan.AsksAboutLeftovers());
    EXPECT_EQ(uninstall::LeftoversQuestion("C:\\GAME", plan.leftovers),
              "The folder C:\\GAME holds 1 file and 0 folders that the installation did not put "
              "there.\n\nDelete them too?");

    const ProgramRun removal = Run("remove", {"--unattended", "--folder", "C:\\GAME"});
    EXPECT_EQ(removal.exitCode, 1);
    EXPECT_NE(removal.err.find("Not removed: C:\\GAME\\DATA\\LEVEL1.DAT\n"), std::string::npos)
        << removal.err;
    std::map<std::string, std::string> expected = before_;
    expected["GAME"] = "folder";
    expected["GAME/DATA"] = "folder";
    expected["GAME/DATA/LEVEL1.DAT"] = "MY OWN LEVEL\r\n";
    EXPECT_EQ(TreeUnder(c), expected);
}

// The line the setup appended to AUTOEXEC.BAT is taken out alone: a line
// the user added after it stays.
TEST_F(DosSetupTest, TheLineAppendedToAutoexecIsTakenOutAndTheUsersLinesStay) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    ASSERT_EQ(Run("launcher", {"--setup", "Game", "--record"}).exitCode, 0);
    const fs::path c = root.driveC();
    EXPECT_EQ(TempRoot::readFile(c / "GAME/unin.bak/lines.ini"),
              "C:\\AUTOEXEC.BAT\tSET GAME=C:\\GAME\r\n");
    TempRoot::writeFile(c / "AUTOEXEC.BAT",
                        "PATH C:\\DOS\r\nSET GAME=C:\\GAME\r\nSET BLASTER=A220\r\n");

    const ProgramRun removal = Run("remove", {"--unattended", "--folder", "C:\\GAME"});
    EXPECT_EQ(removal.exitCode, 0) << removal.err;
    std::map<std::string, std::string> expected = before_;
    expected["AUTOEXEC.BAT"] = "PATH C:\\DOS\r\nSET BLASTER=A220\r\n";
    EXPECT_EQ(TreeUnder(c), expected);
}

TEST_F(DosSetupTest, AnUndoneSetupIsForgotten) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut();
    ASSERT_EQ(Run("launcher", {"--setup", "Game", "--record"}).exitCode, 0);
    ASSERT_EQ(Run("launcher", {"--undo-setup", "game"}).exitCode, 0);
    const ProgramRun again = Run("launcher", {"--undo-setup", "Game"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "No recorded setup of Game is kept.\n");
}

const fs::path kWindowsSetupScript =
    fs::path(VANTOREL_SOURCE_DIR) / "tests/setup_record/media/windows_setup.nsi";

class WindowsSetupTest : public DosSetupTest {
  protected:
    static std::string Missing() {
        if (std::string missing = WindowsEngineMissing(); !missing.empty())
            return missing;
        if (::system("command -v makensis >/dev/null") != 0)
            return "makensis is not installed (sudo apt install nsis)";
        return {};
    }

    // Drive C with Wine's prefix set up and the installer on C:\DISK, and
    // an entry "Recorded" whose SETUP file it is.
    void LayOutWindows(bool hang) {
        const fs::path c = root.driveC();
        QStringList arguments{
            "-V1", QString::fromStdString("-DOUTFILE=" + (c / "DISK/SETUP.EXE").string())};
        if (hang)
            arguments << "-DHANG";
        fs::create_directories(c / "DISK");
        const ProgramRun build = RunProgram(
            "/usr/bin/makensis", arguments << QString::fromStdString(kWindowsSetupScript.string()),
            root.path(), root.path());
        ASSERT_EQ(build.exitCode, 0) << build.out << build.err;
        TempRoot::writeFile(c / "WINDOWS/games.ini",
                            "Recorded+\r\nC:\\Program Files\\Recorded\\README.TXT\r\n"
                            "C:\\DISK\\SETUP.EXE\r\n \r\n");
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        // What Wine makes of a new prefix is there before the setup.
        ASSERT_TRUE(win::SettleWinePrefix());
        before_ = TreeUnder(c);
        registryBefore_ = Registry();
    }

    // Wine's registry files, key by key.
    static std::map<std::string, win::RegistryText> Registry() {
        std::map<std::string, win::RegistryText> files;
        for (const std::string& name : win::WineRegistryFileNames())
            files[name] = win::ParseRegistryText(TempRoot::readFile(win::WineRegistryFile(name)));
        return files;
    }

    // Every key of every registry file holds the values it held before the
    // setup, and no key is added or missing.
    void ExpectRegistryAsBefore() const {
        for (const auto& [name, now] : Registry()) {
            const win::RegistryText& was = registryBefore_.at(name);
            std::vector<std::string> keysNow = now.keys;
            std::vector<std::string> keysThen = was.keys;
            std::ranges::sort(keysNow);
            std::ranges::sort(keysThen);
            EXPECT_EQ(keysNow, keysThen) << name;
            for (const std::string& key : was.keys) {
                if (!now.sections.contains(key))
                    continue;
                EXPECT_TRUE(win::SameRegistryValues(was.sections.at(key), now.sections.at(key)))
                    << name << ": " << key << "\nthen:\n"
                    << was.sections.at(key) << "now:\n"
                    << now.sections.at(key);
            }
        }
    }

    std::map<std::string, win::RegistryText> registryBefore_;
};

TEST_F(WindowsSetupTest, AnInstallerKeptThenRemovedLeavesTheDriveAsBefore) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutWindows(false);
    const ProgramRun setup = Run("launcher", {"--setup", "Recorded", "--record"});
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_NE(setup.out.find("\nAdded: 4 files, 3 folders\n"), std::string::npos) << setup.out;
    EXPECT_NE(setup.out.find("\nPrograms: C:\\Program Files\\Recorded\\UNINST.EXE\nRegistry: "),
              std::string::npos)
        << setup.out;
    EXPECT_NE(setup.out.find("\nRecord: C:\\Program Files\\Recorded\\unin.ini\n"),
              std::string::npos)
        << setup.out;
    const std::string userKeys = TempRoot::readFile(win::WineRegistryFile("user.reg"));
    EXPECT_NE(userKeys.find("\n[Software\\\\Recorded] "), std::string::npos);
    const std::string recorded =
        TempRoot::readFile(root.driveC() / "Program Files/Recorded/unin.bak/registry.ini");
    EXPECT_NE(recorded.find("user.reg\tadded\tSoftware\\\\Recorded\r\n"), std::string::npos)
        << recorded;
    const ProgramRun removal =
        Run("remove", {"--unattended", "--folder", "C:\\Program Files\\Recorded"});
    EXPECT_EQ(removal.exitCode, 0) << removal.err;
    ExpectDriveAsBefore();
    ExpectRegistryAsBefore();
}

struct StopCase {
    const char* name;
    bool interruptLauncher;
    const char* how;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class StoppedDosSetupTest : public DosSetupTest, public ::testing::WithParamInterface<StopCase> {};

// A setup that hangs (it waits for a key once it has done its work), killed
// or stopped by Ctrl+C in the launcher's shell.
TEST_P(StoppedDosSetupTest, FailsKeepsItsRecordAndIsUndoneWhole) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOut(" W");
    KillSetupThenUndo("Game", [&] { return !fs::exists(root.driveC() / "OLD.TXT"); }, "dosbox",
                      "Record: C:\\GAME\\unin.ini\n",
                      {GetParam().interruptLauncher, GetParam().how});
}

INSTANTIATE_TEST_SUITE_P(Dos, StoppedDosSetupTest,
                         ::testing::Values(StopCase{"Killed", false, "signal 9"},
                                           StopCase{"CtrlC", true, "interrupted"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsSetupTest, AKilledInstallerFailsKeepsItsRecordAndIsUndoneWhole) {
    if (const std::string missing = Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    LayOutWindows(true); // the installer sleeps once it has made its files
    const fs::path installed = root.driveC() / "Program Files/Recorded/UNINST.EXE";
    KillSetupThenUndo(
        "Recorded", [&] { return fs::exists(installed); }, "SETUP.EXE",
        "Record: C:\\Program Files\\Recorded\\unin.ini\n");
}

} // namespace
