// The launcher's media installed and removed again on a temporary root with
// the real Program Manager stand-in: the desktop's menu gains the product's
// submenu with its two entries, and loses exactly that submenu again.
//
// A separate process cannot be clicked from here, so Uninstall is pressed in
// `remove`'s window made in this process, in the item's working directory.

#include "common/line_list.h"
#include "installer/logic/install_run.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/shell_links.h"
#include "tests/desktop_menu/menu_files.h"
#include "tests/remove/installation_road.h"
#include "tests/remove/press_uninstall.h"
#include "tests/support/temp_root.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

MenuFiles Joined(MenuFiles files, const MenuFiles& more) {
    files.applications.insert(more.applications.begin(), more.applications.end());
    files.directories.insert(more.directories.begin(), more.directories.end());
    files.menus.insert(more.menus.begin(), more.menus.end());
    files.icons.insert(more.icons.begin(), more.icons.end());
    return files;
}

class MenuInstallRoad : public RootTest {};

TEST_F(MenuInstallRoad, InstallAddsTheProductsSubmenuAndUninstallRemovesExactlyIt) {
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    const fs::path media = fs::path(VANTOREL_BIN_DIR).parent_path() / "media/tessaline";
    fs::create_directories(root.driveC() / "media");
    for (const fs::directory_entry& file : fs::directory_iterator(media))
        fs::copy_file(file.path(), root.driveC() / "media" / file.path().filename());
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\media)"));
    LineList script;
    script.loadFromFile("setup.ini");

    // What the menu held before: another group and someone else's entry.
    const auto folders = win::GetDesktopMenuFolders();
    TempRoot::writeFile(folders->applications / "editor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    TempRoot::writeFile(root.driveC() / "TOOLS/CALC.EXE", "program");
    win::CreateDirectoryA(R"(C:\WINDOWS\Start Menu\Programs\Tools)");
    ASSERT_TRUE(win::WriteShellLink(R"(C:\WINDOWS\Start Menu\Programs\Tools\Calc.lnk)",
                                    {R"(C:\TOOLS\CALC.EXE)", "", "C:\\", ""}));
    ASSERT_TRUE(progman::UpdateDesktopMenu().failures.empty());
    const MenuFiles before = ListMenuFiles();
    ASSERT_EQ(before, Joined(Expected({{"Tools", {"Calc"}}}), {{"editor.desktop"}, {}, {}, {}}));

    // The installation; Program Manager, started to make the group, puts it
    // into the menu.
    const std::string destination = "c:\\program files" + script.at(0);
    QuietView view;
    LineList un;
    RunInstall(script, R"(C:\media)", destination, un, view);
    ASSERT_TRUE(view.messages.empty()) << view.messages.front();
    const MenuFiles installed = Joined(
        before, Expected({{"The_20Tessaline_2095",
                           {"The_20Tessaline_2095", "The_20Tessaline_2095_20Uninstaller"}}}));
    EXPECT_TRUE(WaitFor([&] { return ListMenuFiles() == installed; }));
    EXPECT_EQ(ListMenuFiles(), installed);
    const std::string prefix = win::DesktopMenuPrefix();
    EXPECT_NE(TempRoot::readFile(folders->directories / (prefix + "The_20Tessaline_2095.directory"))
                  .find("\nName=The Tessaline 95\n"),
              std::string::npos);
    EXPECT_NE(TempRoot::readFile(folders->applications /
                                 (prefix + "The_20Tessaline_2095-The_20Tessaline_2095.desktop"))
                  .find("\nName=The Tessaline 95\n"),
              std::string::npos);

    // The uninstaller item removes the installation, and the submenu goes.
    const auto uninstallerItem = win::ReadShellLink(
        R"(C:\WINDOWS\Start Menu\Programs\The Tessaline 95\The Tessaline 95 Uninstaller.lnk)");
    ASSERT_TRUE(uninstallerItem.has_value());
    PressUninstallIn(uninstallerItem->workingDirectory);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return !InterpreterRunsOn(root.path()); }));
    EXPECT_TRUE(WaitFor([&] { return ListMenuFiles() == before; }));
    EXPECT_EQ(ListMenuFiles(), before);
}

} // namespace
