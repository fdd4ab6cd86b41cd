// What becomes of the installation folder: the folders that must stay
// whatever the user answers, a folder that is a link or lies behind one,
// and an ordinary folder that goes with or without its leftovers.

#include "remove/logic/install_folder.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

using uninstall::InstallDirRemoval;
using uninstall::LeftoverAnswer;

struct FolderCase {
    const char* name;
    std::function<std::string(const TempRoot&)> make; // gives the folder's Windows path
    std::string kept;                                 // the plan's reason, "" when it may go
    InstallDirRemoval whenKept;                       // the removal for either answer
    InstallDirRemoval whenDeleted;
};

void PrintTo(const FolderCase& folder, std::ostream* out) {
    *out << folder.name;
}

std::string OnZ(const fs::path& host) {
    std::string path = "Z:";
    for (const char c : host.string())
        path += c == '/' ? '\\' : c;
    return path;
}

// A folder with one file the installation did not put there.
std::string WithLeftover(const TempRoot& root, const char* folder) {
    TempRoot::writeFile(root.driveC() / folder / "mine.txt", "mine");
    return std::string("C:\\") + folder;
}

const FolderCase kFolders[] = {
    {"Ordinary", [](const TempRoot& root) { return WithLeftover(root, "app"); }, "",
     InstallDirRemoval::OnlyWhenEmpty, InstallDirRemoval::WholeTree},
    {"DriveRoot", [](const TempRoot&) { return std::string("C:\\"); },
     "a drive or a folder that holds one", InstallDirRemoval::KeepFolder,
     InstallDirRemoval::KeepFolder},
    {"WindowsDirectory",
     [](const TempRoot&) { return std::string("c:\\program files\\..\\WINDOWS"); },
     "the Windows directory or its system folder", InstallDirRemoval::KeepFolder,
     InstallDirRemoval::KeepFolder},
    {"StartMenu", [](const TempRoot&) { return std::string("C:\\windows\\START MENU"); },
     "the Start Menu's Programs folder or a folder that holds it", InstallDirRemoval::KeepFolder,
     InstallDirRemoval::KeepFolder},
    {"RootData",
     [](const TempRoot& root) {
         TempRoot::writeFile(root.path() / "dde" / "PROGMAN.lock", "1\n");
         return OnZ(root.path() / "dde");
     },
     "the stand-in's own data in its root", InstallDirRemoval::KeepFolder,
     InstallDirRemoval::KeepFolder},
    {"HoldsAnotherInstallation",
     [](const TempRoot& root) {
         TempRoot::writeFile(root.driveC() / "app" / "inner" / "UNIN.INI", "Inner\r\n");
         return std::string("C:\\app");
     },
     "a folder that holds another installation's unin.ini", InstallDirRemoval::KeepFolder,
     InstallDirRemoval::KeepFolder},
    {"Link",
     [](const TempRoot& root) {
         fs::create_directory_symlink(root.driveC() / "elsewhere", root.driveC() / "app");
         WithLeftover(root, "elsewhere");
         return std::string("C:\\app");
     },
     "", InstallDirRemoval::RemoveLink, InstallDirRemoval::RemoveLink},
    {"BehindALink",
     [](const TempRoot& root) {
         fs::create_directory_symlink(root.driveC() / "elsewhere", root.driveC() / "up");
         WithLeftover(root, "elsewhere/app");
         return std::string("C:\\up\\app");
     },
     "", InstallDirRemoval::LeaveAlone, InstallDirRemoval::LeaveAlone},
};

class InstallFolder : public RootTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(InstallFolder, StaysWhenItMustAndIsAskedAboutOnlyWhenTheAnswerCounts) {
    const FolderCase& folder = GetParam();
    const std::string path = folder.make(root);
    const LineList un(
        {"Title", path + "\\a.exe", "+C:\\WINDOWS\\Start Menu\\Programs\\G\\", ":" + path + "\\"});
    const uninstall::InstallFolderPlan plan = uninstall::PlanInstallFolder(un, path);
    EXPECT_EQ(plan.kept, folder.kept);
    EXPECT_EQ(plan.Removal(LeftoverAnswer::Keep), folder.whenKept);
    EXPECT_EQ(plan.Removal(LeftoverAnswer::Delete), folder.whenDeleted);
    // Only an ordinary folder with leftovers asks; every other one says why
    // it stays instead.
    const bool ordinary = std::string(folder.name) == "Ordinary";
    EXPECT_EQ(plan.AsksAboutLeftovers(), ordinary);
    EXPECT_EQ(plan.Notice().empty(), ordinary);
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

class InstallFolderAlone : public RootTest {};

TEST_F(InstallFolderAlone, AnOrdinaryFolderWithNothingElseInItGoesWhole) {
    fs::create_directories(root.driveC() / "app");
    TempRoot::writeFile(root.driveC() / "app" / "a.exe", "installed");
    const LineList un(
        {"Title", "C:\\app\\a.exe", "+C:\\WINDOWS\\Start Menu\\Programs\\G\\", ":C:\\app\\"});
    const uninstall::InstallFolderPlan plan = uninstall::PlanInstallFolder(un, "C:\\app");
    EXPECT_FALSE(plan.AsksAboutLeftovers());
    EXPECT_EQ(plan.Removal(LeftoverAnswer::Keep), InstallDirRemoval::WholeTree);
    EXPECT_EQ(plan.Notice(), "");
}

// The current directory is where the link led: the log still tells that
// the installation's folder is the link, and the script takes the link.
TEST_F(InstallFolderAlone, AFolderEnteredThroughItsLinkIsStillTheLink) {
    fs::create_directory_symlink(root.driveC() / "elsewhere", root.driveC() / "app");
    TempRoot::writeFile(root.driveC() / "elsewhere" / "a.exe", "installed");
    const LineList un(
        {"Title", "C:\\app\\a.exe", "+C:\\WINDOWS\\Start Menu\\Programs\\G\\", ":C:\\app\\"});
    const uninstall::InstallFolderPlan plan = uninstall::PlanInstallFolder(un, "C:\\elsewhere");
    EXPECT_TRUE(plan.isLink);
    EXPECT_EQ(plan.folder, "C:\\app");
    EXPECT_EQ(plan.ScriptFolder("C:\\elsewhere"), "C:\\app");
    EXPECT_EQ(plan.Removal(LeftoverAnswer::Delete), InstallDirRemoval::RemoveLink);
    EXPECT_EQ(plan.leftovers.files, 1u); // what lies behind the link is the user's
}

} // namespace
