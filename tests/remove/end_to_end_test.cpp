// From installation to removal: the sample media installed on a temporary
// root with the real Program Manager stand-in, `remove` started from its
// Start Menu item, Uninstall pressed, and the batch script run by the real
// command interpreter while `remove` still holds its program file.
//
// A separate process cannot be clicked from here, so Uninstall is pressed in
// `remove`'s window made in this process, in the same current directory as
// the started `remove`. The started `remove` keeps its program file in use
// until it ends, so the script has to wait for it as it would for the one
// the user pressed.

#include "installer/logic/install_run.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/shell_links.h"
#include "platform/ui/qt_text.h"
#include "remove/windows/main_form.h"
#include "tests/remove/installation_road.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path MediaDirectory() {
    return fs::path(VANTOREL_BIN_DIR).parent_path() / "media" / "sample";
}

// The installer is started in the media's folder, which it shows as the
// source: nothing of the build may lie there.
TEST(SampleMedia, FolderHoldsTheMediaAlone) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(MediaDirectory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SAMPLE.DAT", "SAMPLE.DL_", "SAMPLE.EX_",
                                               "remove.exe", "setup.ini"}));
}

struct Media {
    const char* name;
    bool readOnly; // files without write permission, as on a CD
};

void PrintTo(const Media& media, std::ostream* out) {
    *out << media.name;
}

class EndToEnd : public RootTest, public ::testing::WithParamInterface<Media> {};

TEST_P(EndToEnd, InstalledSampleIsRemovedWithEveryTraceAndNothingElse) {
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    fs::create_directories(root.driveC() / "media");
    for (const fs::directory_entry& file : fs::directory_iterator(MediaDirectory())) {
        if (!file.is_regular_file())
            continue;
        const fs::path copy = root.driveC() / "media" / file.path().filename();
        fs::copy_file(file.path(), copy);
        if (GetParam().readOnly)
            fs::permissions(
                copy, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
    }
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\media"));
    LineList script;
    script.loadFromFile("setup.ini");

    // Things beside the installation that its log does not name.
    const std::string programs = "C:\\WINDOWS\\Start Menu\\Programs\\";
    const std::vector<std::string> bystanders = {"c:\\program files\\beside.txt",
                                                 programs + "Other\\keep.lnk"};
    TempRoot::writeFile(root.driveC() / "program files" / "beside.txt", "beside");
    TempRoot::writeFile(
        root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "Other" / "keep.lnk", "keep");

    // The installation.
    const std::string destination = "c:\\program files" + script.at(0);
    QuietView view;
    LineList un;
    RunInstall(script, "C:\\media", destination, un, view);
    ASSERT_TRUE(view.messages.empty()) << view.messages.front();
    ASSERT_TRUE(view.doneVisible);
    const std::string group = programs + script.at(1);
    const std::string productLink = group + "\\" + script.at(2) + ".lnk";
    const std::string uninstallerLink = group + "\\" + script.at(2) + " Uninstaller.lnk";
    ASSERT_TRUE(WaitFor([&] { return win::FileExists(uninstallerLink); }));
    ASSERT_TRUE(win::FileExists(productLink));
    LineList log;
    log.loadFromFile(destination + "\\unin.ini");
    const std::string settingsFile = "C:\\WINDOWS\\" + script.at(4) + ".ini";
    ASSERT_TRUE(win::FileExists(settingsFile));

    // `remove` started from the uninstaller item.
    const auto item = win::ReadShellLink(uninstallerLink);
    ASSERT_TRUE(item);
    StartedProgram remove(StartItem(*item));
    ASSERT_EQ(win::WaitForInputIdle(remove.process(), kWaitMs), 0u);

    // Uninstall pressed.
    ASSERT_TRUE(win::SetCurrentDirectoryA(item->workingDirectory));
    TMain Main;
    Main.show();
    QApplication::setActiveWindow(&Main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
    EXPECT_EQ(win::FromQt(Main.Label1->text()), script.at(2));
    QTest::mouseClick(Main.Button1, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !Main.isVisible(); }));
    EXPECT_FALSE(win::FileExists(productLink));

    // While `remove` runs, the script waits for its program file.
    EXPECT_FALSE(WaitFor([] { return !win::FileExists("c:\\gunin.bat"); }, 300));
    EXPECT_TRUE(win::FileExists(destination + "\\remove.exe"));
    EXPECT_TRUE(InterpreterRunsOn(root.path()));

    // Once it has ended, the script clears up everything and itself.
    remove.End();
    EXPECT_TRUE(WaitFor([] { return !win::FileExists("c:\\gunin.bat"); }));
    EXPECT_TRUE(WaitFor([&] { return !InterpreterRunsOn(root.path()); }));
    EXPECT_FALSE(Exists(destination));
    EXPECT_FALSE(Exists(productLink));
    EXPECT_FALSE(Exists(uninstallerLink));
    EXPECT_FALSE(Exists(group));
    for (std::size_t line = 1; line < log.count(); ++line) {
        const std::string& entry = log.at(line);
        if (entry.front() != ':' && entry.front() != '+') {
            EXPECT_FALSE(Exists(entry)) << entry;
        }
    }
    for (const std::string& bystander : bystanders)
        EXPECT_TRUE(win::FileExists(bystander)) << bystander;
    EXPECT_TRUE(win::FileExists(settingsFile));
}

INSTANTIATE_TEST_SUITE_P(Media, EndToEnd,
                         ::testing::Values(Media{"Writable", false}, Media{"ReadOnly", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
