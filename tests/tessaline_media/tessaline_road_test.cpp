// The road of a new user with The Tessaline 95 media: the install run on a
// temporary root with the real Program Manager stand-in, the launcher started
// from its Start Menu item, its Help finding the help file where it was
// installed, and the uninstaller item removing the installation again while
// the user's catalogue and the launcher's settings stay.
//
// A separate process cannot be clicked from here, so the launcher's Help and
// the uninstaller's Uninstall are pressed in their windows made in this
// process, in the working directory of the started program's item.

#include "common/line_list.h"
#include "installer/logic/install_run.h"
#include "installer/logic/script_form.h"
#include "installer/logic/source_guard.h"
#include "launcher/logic/help_command.h"
#include "launcher/windows/launcher_windows.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/shell_links.h"
#include "tests/remove/installation_road.h"
#include "tests/remove/press_uninstall.h"
#include "tests/winhelp/help_engine.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kPrograms = R"(C:\WINDOWS\Start Menu\Programs\)";

fs::path MediaDirectory() {
    return fs::path(VANTOREL_BIN_DIR).parent_path() / "media/tessaline";
}

class TessalineRoad : public HelpEngineTest {};

TEST_F(TessalineRoad, InstalledLauncherStartsFindsItsHelpAndIsRemovedAgain) {
    fs::create_directories(root.driveC() / "media");
    for (const fs::directory_entry& file : fs::directory_iterator(MediaDirectory()))
        fs::copy_file(file.path(), root.driveC() / "media" / file.path().filename());
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\media)"));
    LineList script;
    script.loadFromFile("setup.ini");
    ASSERT_GE(script.count(), 5u);
    EXPECT_EQ(script.at(2), "The Tessaline 95");
    EXPECT_EQ(script.at(3), "tess.exe");
    EXPECT_EQ(script.at(4), "tess");

    // The user's catalogue from an earlier installation, and a bystander.
    const std::string catalogue = R"(C:\WINDOWS\games.ini)";
    TempRoot::writeFile(root.driveC() / "WINDOWS/games.ini",
                        "Chess\r\nC:\\CHESS.EXE\r\nNONE\r\n \r\n");
    TempRoot::writeFile(root.driveC() / "program files/beside.txt", "beside");
    TempRoot::writeFile(root.driveC() / "WINDOWS/Start Menu/Programs/Other/keep.lnk", "keep");

    // The installation, into the default destination and Start Menu folder,
    // from a script that the installer takes as its own.
    const std::string destination = "c:\\program files" + script.at(0);
    EXPECT_NO_THROW(RequireSetupScript(script, R"(C:\media\setup.ini)"));
    EXPECT_NO_THROW(
        RefuseWritingIntoSource(script, {R"(C:\media)", destination, "C:\\WINDOWS"}, script.at(1)));
    QuietView view;
    LineList un;
    RunInstall(script, R"(C:\media)", destination, un, view);
    ASSERT_TRUE(view.messages.empty()) << view.messages.front();
    ASSERT_TRUE(view.doneVisible);
    LineList settings;
    settings.loadFromFile(R"(C:\WINDOWS\tess.ini)");
    EXPECT_EQ(settings.lines(), (std::vector<std::string>{":run", destination}));
    for (const char* installed : {"tess.exe", "tess.hlp", "remove.exe"})
        EXPECT_TRUE(win::FileExists(destination + "\\" + installed)) << installed;

    const std::string group = kPrograms + script.at(1);
    const std::string launcherLink = group + "\\The Tessaline 95.lnk";
    const std::string uninstallerLink = group + "\\The Tessaline 95 Uninstaller.lnk";
    ASSERT_TRUE(WaitFor([&] { return win::FileExists(uninstallerLink); }));
    const auto launcherItem = win::ReadShellLink(launcherLink);
    ASSERT_TRUE(launcherItem.has_value());
    EXPECT_EQ(launcherItem->workingDirectory, destination);

    // The launcher started from its item runs and waits for its user.
    {
        StartedProgram launcher(StartItem(*launcherItem));
        ASSERT_EQ(win::WaitForInputIdle(launcher.process(), kWaitMs), 0u);
    }

    // In the item's working directory the launcher knows where it was
    // installed, and its Help hands the help file there to the help engine.
    ASSERT_TRUE(win::SetCurrentDirectoryA(launcherItem->workingDirectory));
    {
        LauncherWindows windows;
        windows.main.show();
        QApplication::setActiveWindow(&windows.main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.main));
        EXPECT_EQ(windows.main.session.InstallDirectory(), destination);
        EXPECT_TRUE(win::FileExists(HelpFilePath(windows.main.session.InstallDirectory())));
        QTest::mouseClick(windows.main.help, Qt::LeftButton);
        EXPECT_NE(EnginePid(), 0);
        windows.main.hide();
    }

    // The uninstaller item removes the installation.
    const auto uninstallerItem = win::ReadShellLink(uninstallerLink);
    ASSERT_TRUE(uninstallerItem.has_value());
    StartedProgram remove(StartItem(*uninstallerItem));
    ASSERT_EQ(win::WaitForInputIdle(remove.process(), kWaitMs), 0u);
    PressUninstallIn(uninstallerItem->workingDirectory);
    if (HasFatalFailure())
        return;
    remove.End();

    EXPECT_TRUE(WaitFor([] { return !win::FileExists(R"(c:\gunin.bat)"); }));
    EXPECT_TRUE(WaitFor([&] { return !InterpreterRunsOn(root.path()); }));
    EXPECT_FALSE(Exists(destination));
    EXPECT_FALSE(Exists(launcherLink));
    EXPECT_FALSE(Exists(uninstallerLink));
    EXPECT_FALSE(Exists(group));
    // What the log does not name stays: the user's catalogue, the
    // launcher's settings and everything beside the installation.
    EXPECT_TRUE(win::FileExists(catalogue));
    EXPECT_TRUE(win::FileExists(R"(C:\WINDOWS\tess.ini)"));
    EXPECT_TRUE(win::FileExists(R"(c:\program files\beside.txt)"));
    EXPECT_TRUE(win::FileExists(kPrograms + "Other\\keep.lnk"));
}

} // namespace
