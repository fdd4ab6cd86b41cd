// What an installation directory holds besides the installation: counted
// before the script is written, so that the user's own files are never
// deleted without a question.

#include "platform/drives.h"
#include "platform/kept_files.h"
#include "remove/logic/leftovers.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One row of the table: the test writes `made` to disk, hands `entries` over as the log and
// expects the two counts. `name` also becomes the test's name, so it may hold only letters, digits
// and underscores.
struct LeftoverCase {
    const char* name;
    std::vector<std::string> entries; // the log after its title
    std::vector<std::string> made;    // under c:\app; '/' at the end: a folder
    std::size_t files;
    std::size_t folders;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.name;
}

// The TEST_F tests further down share this fixture without a row, so they must not call
// GetParam().
class LeftoversTest : public RootTest, public ::testing::WithParamInterface<LeftoverCase> {
  protected:
    // The folder is made first, because the working directory can only change to one that exists.
    void SetUp() override {
        fs::create_directories(App());
        ASSERT_TRUE(win::SetCurrentDirectoryA("c:\\app"));
    }
    fs::path App() const { return root.driveC() / "app"; }
};

// What every installation directory holds at Uninstall.
const std::vector<std::string> kOwn = {"unin.ini", "remove.exe"};
const std::vector<std::string> kTail = {"+C:\\WINDOWS\\Start Menu\\Programs\\G\\", ":c:\\app\\"};

// Takes its list by value and appends the two folder lines, so a row names only what differs.
// Log({}) is a log that names no files at all.
std::vector<std::string> Log(std::vector<std::string> files) {
    files.insert(files.end(), kTail.begin(), kTail.end());
    return files;
}

TEST_P(LeftoversTest, CountsWhatTheInstallationDidNotPutThere) {
    const LeftoverCase& c = GetParam();
    // Written for every row and expected in no count. The row with sub/unin.ini and sub/remove.exe
    // is the counterpart: below the top the same names count, as 2 files and 1 folder.
    for (const std::string& made : kOwn)
        TempRoot::writeFile(App() / made, "own");
    // "data/level1.dat" needs no "data/" before it, since writeFile makes the missing folders. The
    // '/' form is for folders that a row wants empty or named by themselves.
    for (const std::string& made : c.made) {
        if (made.ends_with('/'))
            fs::create_directories(App() / made);
        else
            TempRoot::writeFile(App() / made, "x");
    }
    LineList un({"Title"});
    for (const std::string& entry : c.entries)
        un.add(entry);

    // The directory is passed in capitals while the folder on disk is "app", so each row also
    // relies on lookup that ignores case.
    const uninstall::Leftovers found = uninstall::FindLeftovers(un, "C:\\APP");

    EXPECT_EQ(found.files, c.files);
    EXPECT_EQ(found.folders, c.folders);
    EXPECT_EQ(found.empty(), c.files == 0 && c.folders == 0);
}

// In UserFilesBesideTheInstallation, go.exe is logged, so notes.txt, one.sav and two.sav make 3
// files, and saves and saves/deep make 2 folders. A folder need not be logged itself: in
// OrdinaryInstallation data holds logged files and is not counted. In the rows with two spellings
// the one spelled as in the log is the installed one, and the other counts.
INSTANTIATE_TEST_SUITE_P(
    Uninstall, LeftoversTest,
    ::testing::Values(
        LeftoverCase{"OrdinaryInstallation",
                     Log({"c:\\app\\GO.EXE", "C:\\APP\\DATA\\LEVEL1.DAT", "data\\level2.dat"}),
                     {"go.exe", "data/level1.dat", "data/level2.dat"},
                     0,
                     0},
        LeftoverCase{"LoggedFilesAlreadyGone", Log({"c:\\app\\go.exe"}), {}, 0, 0},
        LeftoverCase{"UserFilesBesideTheInstallation",
                     Log({"c:\\app\\go.exe"}),
                     {"go.exe", "notes.txt", "saves/", "saves/one.sav", "saves/deep/two.sav"},
                     3,
                     2},
        LeftoverCase{"UnloggedFileInALoggedFolder",
                     Log({"c:\\app\\cache\\a.dat", ":c:\\app\\cache\\", "c:\\app\\empty.dir\\x",
                          ":c:\\app\\empty.dir\\"}),
                     {"cache/a.dat", "cache/b.dat", "empty.dir/"},
                     1,
                     0},
        LeftoverCase{
            "LogAndProgramOnlyAtTheTop", Log({}), {"sub/unin.ini", "sub/remove.exe"}, 2, 1},
        // Told apart by identity: the user's file or folder is not the
        // installed one whose name differs only in case.
        LeftoverCase{"UserFileBesideAnInstalledOneSpelledInAnotherCase",
                     Log({"c:\\app\\SAMPLE.DAT"}),
                     {"SAMPLE.DAT", "sample.dat"},
                     1,
                     0},
        LeftoverCase{"UserFolderBesideAnInstalledOneSpelledInAnotherCase",
                     Log({"c:\\app\\DATA\\LEVEL.DAT"}),
                     {"DATA/LEVEL.DAT", "data/level.dat"},
                     1,
                     1},
        LeftoverCase{
            "LoggedInAnotherCaseThanOnDisk", Log({"c:\\app\\Data\\Go.Exe"}), {"data/go.exe"}, 0, 0},
        LeftoverCase{"FilesLoggedOutsideTheDirectoryDoNotCount",
                     Log({"c:\\windows\\x.dll", "c:\\app2\\y.txt"}),
                     {"y.txt"},
                     1,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeftoversTest, ALinkIsCountedAndNotFollowed) {
    TempRoot::writeFile(root.path() / "elsewhere" / "a.txt", "a");
    TempRoot::writeFile(root.path() / "elsewhere" / "b.txt", "b");
    fs::create_directory_symlink(root.path() / "elsewhere", App() / "linked");
    fs::create_symlink(root.path() / "elsewhere" / "a.txt", App() / "a.lnk");

    // The logged path leads through the link, which does not make the link the installation's own.
    const auto found =
        uninstall::FindLeftovers(LineList({"Title", "c:\\app\\linked\\a.txt"}), "C:\\APP");

    // The two are `linked` and `a.lnk`. A link counts as a file even when it points to a folder;
    // following it would have brought in b.txt from elsewhere.
    EXPECT_EQ(found.files, 2u);
    EXPECT_EQ(found.folders, 0u);
}

// A file whose stamp the record notes is the installation's while it is as
// written, and the user's once it changed.
TEST_F(LeftoversTest, AStampedFileCountsOnceItChanged) {
    TempRoot::writeFile(App() / "kept.dat", "as written");
    TempRoot::writeFile(App() / "edited.dat", "as written");
    std::string record;
    // One record line is inode, size, modification time and path, separated by tabs. The stamps
    // must be taken before edited.dat is rewritten below, or the record would describe the user's
    // version.
    for (const char* name : {"KEPT.DAT", "EDITED.DAT"}) {
        const std::string path = std::string("C:\\APP\\") + name;
        const auto stamp = win::GetEntryStampA(path);
        ASSERT_TRUE(stamp.has_value());
        record += std::to_string(stamp->inode) + '\t' + std::to_string(stamp->size) + '\t' +
                  std::to_string(stamp->modifiedNs) + '\t' + path + "\r\n";
    }
    TempRoot::writeFile(App() / "unin.bak/written.ini", record);
    // The text grows from 10 to 16 bytes, so the size alone tells the change, even if inode and
    // time stayed the same.
    TempRoot::writeFile(App() / "edited.dat", "the user's words");
    const LineList un({"Title", "C:\\APP\\KEPT.DAT", "C:\\APP\\EDITED.DAT", kTail[0], kTail[1]});

    const uninstall::Leftovers found = uninstall::FindLeftovers(un, "C:\\APP");

    // This is edited.dat. The record and its folder unin.bak are in the directory too and add to
    // neither count.
    EXPECT_EQ(found.files, 1u);
    EXPECT_EQ(found.folders, 0u);
}

// The drive holds user.txt and the fixture's app folder, neither of them in the log, yet the
// result is empty because the directory asked about is the root itself.
TEST_F(LeftoversTest, ADriveRootHoldsNothingToAskAbout) {
    TempRoot::writeFile(root.driveC() / "user.txt", "mine");
    EXPECT_TRUE(uninstall::FindLeftovers(LineList({"Title", "c:\\a.txt"}), "C:\\").empty());
}

// Each number picks its own singular or plural, so the two calls put the 1 once on the files and
// once on the folders.
TEST(LeftoversQuestion, NamesTheFolderAndHowManyFilesAndFolders) {
    EXPECT_EQ(uninstall::LeftoversQuestion("C:\\GAMES", {.files = 1, .folders = 2}),
              "The folder C:\\GAMES holds 1 file and 2 folders that the installation did not "
              "put there.\n\nDelete them too?");
    EXPECT_EQ(uninstall::LeftoversQuestion("Z:\\home\\me", {.files = 12, .folders = 1}),
              "The folder Z:\\home\\me holds 12 files and 1 folder that the installation did not "
              "put there.\n\nDelete them too?");
}

} // namespace
