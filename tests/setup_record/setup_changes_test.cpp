// What the comparison of two snapshots of the drives tells of a change made
// between them: each case lays out drive C, takes the snapshot and the
// copies, changes the drive as a setup might, and compares.

#include "launcher/logic/drive_snapshot.h"
#include "launcher/logic/setup_changes.h"
#include "launcher/logic/setup_copies.h"
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs real file operations on a temporary drive C and checks the five lists that CompareSnapshots
// makes of them. ChangeTest fixes the order: lay out, take the snapshot, take the copies from it,
// change, take the second snapshot, compare. The snapshots give what is on the drives and the
// copies give earlier bytes, which settle whether a rewritten file really differs. Two further
// tests look at the parts alone: which drives and folders a snapshot walks, and which files get a
// copy.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path& driveC)> before;
    std::function<void(const fs::path& driveC)> change;
    // The lists default to empty so that a case names only what it expects; a list left out is
    // still compared and must come back empty.
    std::vector<std::string> addedFiles = {};
    std::vector<std::string> addedFolders = {};
    std::vector<std::string> changedFiles = {};
    std::vector<std::string> deletedFiles = {};
    std::vector<std::string> deletedFolders = {};
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

void Write(const fs::path& file, std::string_view bytes) {
    TempRoot::writeFile(file, bytes);
}

// Keeps the order of the entries, so the expected lists are sensitive to it: C:\GAME has to stand
// before C:\GAME\DATA.
std::vector<std::string> Paths(const std::vector<DriveEntry>& entries) {
    std::vector<std::string> paths;
    for (const DriveEntry& entry : entries)
        paths.push_back(entry.WindowsPath());
    return paths;
}

class ChangeTest : public RootTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, TellsWhatTheChangeDid) {
    const ChangeCase& c = GetParam();
    const fs::path driveC = root.driveC();
    // Made before the first snapshot, so the folder is there on both sides and no case has to list
    // it as added.
    fs::create_directories(driveC / "WINDOWS");
    c.before(driveC);
    const Snapshot before = TakeSnapshot();
    // The copies have to be taken before the change runs. Taken later they would hold the new
    // bytes, and a file with new content would look the same as one written over with its old
    // bytes.
    const SetupCopies copies(before);
    c.change(driveC);
    const SetupChanges changes = CompareSnapshots(before, TakeSnapshot(), copies);
    // All five lists are checked for every case, so a change that shows up in a second list by
    // mistake fails too.
    EXPECT_EQ(Paths(changes.addedFiles), c.addedFiles);
    EXPECT_EQ(Paths(changes.addedFolders), c.addedFolders);
    EXPECT_EQ(Paths(changes.changedFiles), c.changedFiles);
    EXPECT_EQ(Paths(changes.deletedFiles), c.deletedFiles);
    EXPECT_EQ(Paths(changes.deletedFolders), c.deletedFolders);
}

const auto kNothing = [](const fs::path&) {};

// Each case is picked so that one clue alone decides. In ContentWrittenAnew both texts are 13
// bytes long, so the size cannot tell them apart. The two SameBytes cases do the same thing in
// different folders: with a copy to compare against the file is left out, without one it is told
// as changed.
INSTANTIATE_TEST_SUITE_P(
    Drives, ChangeTest,
    ::testing::Values(
        ChangeCase{.name = "FilesInNewFolders",
                   .before = kNothing,
                   .change =
                       [](const fs::path& c) {
                           // Only files are written here; GAME and GAME\DATA come into being on
                           // the way, and both must be told as added folders, not just the deeper
                           // one.
                           Write(c / "GAME/DATA/LEVEL.DAT", "1");
                           Write(c / "GAME/GAME.EXE", "MZ");
                       },
                   .addedFiles = {"C:\\GAME\\DATA\\LEVEL.DAT", "C:\\GAME\\GAME.EXE"},
                   .addedFolders = {"C:\\GAME", "C:\\GAME\\DATA"}},
        ChangeCase{
            .name = "ContentWrittenAnew",
            .before = [](const fs::path& c) { Write(c / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n"); },
            .change = [](const fs::path& c) { Write(c / "AUTOEXEC.BAT", "PATH C:\\GAM\r\n"); },
            .changedFiles = {"C:\\AUTOEXEC.BAT"}},
        // The same bytes written over: the stamps moved, the copy shows no
        // change.
        ChangeCase{
            .name = "SameBytesWrittenOver",
            .before = [](const fs::path& c) { Write(c / "WINDOWS/WIN.INI", "[windows]\r\n"); },
            .change = [](const fs::path& c) { Write(c / "WINDOWS/WIN.INI", "[windows]\r\n"); }},
        // Outside the copied folders nothing can show the bytes are the same.
        ChangeCase{.name = "SameBytesWrittenOverWithoutACopy",
                   .before = [](const fs::path& c) { Write(c / "GAMES/SAVE.DAT", "1"); },
                   .change = [](const fs::path& c) { Write(c / "GAMES/SAVE.DAT", "1"); },
                   .changedFiles = {"C:\\GAMES\\SAVE.DAT"}},
        ChangeCase{
            .name = "RenameIsADeleteAndAnAdd",
            .before = [](const fs::path& c) { Write(c / "GAMES/OLD.TXT", "kept"); },
            .change =
                [](const fs::path& c) { fs::rename(c / "GAMES/OLD.TXT", c / "GAMES/NEW.TXT"); },
            .addedFiles = {"C:\\GAMES\\NEW.TXT"},
            .deletedFiles = {"C:\\GAMES\\OLD.TXT"}},
        // A file put in place of another under the same name, its stamps
        // and size made the same: its identity tells.
        ChangeCase{.name = "ReplacedUnderTheSameName",
                   .before = [](const fs::path& c) { Write(c / "CONFIG.SYS", "FILES=20\r\n"); },
                   .change =
                       [](const fs::path& c) {
                           // The new file is as long as the old one, 10 bytes, and is made while
                           // CONFIG.SYS still exists. Two files that exist at the same time cannot
                           // share an inode number, whereas deleting the old one first could let
                           // the number be used again.
                           Write(c / "NEW.SYS", "FILES=40\r\n");
                           struct stat old {};
                           ::stat((c / "CONFIG.SYS").c_str(), &old);
                           // Access and modification time are carried over to the nanosecond, in
                           // the order utimensat expects.
                           const timespec times[2] = {old.st_atim, old.st_mtim};
                           ::utimensat(AT_FDCWD, (c / "NEW.SYS").c_str(), times, 0);
                           // The rename puts the new file in place of the old one in one step and
                           // keeps its own inode, so the path stays and the file behind it is
                           // another.
                           fs::rename(c / "NEW.SYS", c / "CONFIG.SYS");
                       },
                   .changedFiles = {"C:\\CONFIG.SYS"}},
        // A folder swapped for a link to another folder: what lies behind
        // the link is never looked at.
        ChangeCase{.name = "FolderSwappedForALink",
                   .before =
                       [](const fs::path& c) {
                           Write(c / "GAMES/SAVE.DAT", "1");
                           // Lies in a folder that is there before and after, so it must not turn
                           // up as added under C:\GAMES once the link leads to it.
                           Write(c / "ELSEWHERE/OTHER.DAT", "2");
                       },
                   .change =
                       [](const fs::path& c) {
                           // The folder has to go first, as a link cannot be made under a name
                           // that is taken. The link then counts as an added file, while the
                           // folder and its file count as deleted.
                           fs::remove_all(c / "GAMES");
                           fs::create_directory_symlink(c / "ELSEWHERE", c / "GAMES");
                       },
                   .addedFiles = {"C:\\GAMES"},
                   .deletedFiles = {"C:\\GAMES\\SAVE.DAT"},
                   .deletedFolders = {"C:\\GAMES"}},
        ChangeCase{.name = "FileBecomesAFolder",
                   .before = [](const fs::path& c) { Write(c / "GAME", "a file"); },
                   .change =
                       [](const fs::path& c) {
                           // A folder cannot be made while a file has its name. The same path
                           // C:\GAME is then told twice, as a deleted file and as an added folder.
                           fs::remove(c / "GAME");
                           Write(c / "GAME/GAME.EXE", "MZ");
                       },
                   .addedFiles = {"C:\\GAME\\GAME.EXE"},
                   .addedFolders = {"C:\\GAME"},
                   .deletedFiles = {"C:\\GAME"}},
        ChangeCase{.name = "DeletedFolder",
                   .before = [](const fs::path& c) { Write(c / "OLD/READ.ME", "x"); },
                   .change = [](const fs::path& c) { fs::remove_all(c / "OLD"); },
                   .deletedFiles = {"C:\\OLD\\READ.ME"},
                   .deletedFolders = {"C:\\OLD"}},
        // The root's own data (its files beside the drives) is no drive's.
        ChangeCase{
            .name = "RootDataIsNotADrive",
            .before = kNothing,
            .change =
                [](const fs::path& c) { Write(c.parent_path() / "setups", "x\tC:\\X\r\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, ADriveOfTheWholeHostIsNotWalkedAndAnotherDriveIsWalkedOnce) {
    // Drive D is a folder inside drive C, so its files can be reached through both letters.
    root.mapDrive('D', root.driveC() / "CDROM");
    fs::create_directories(root.driveC() / "CDROM");
    TempRoot::writeFile(root.driveC() / "CDROM/SETUP.EXE", "MZ");
    const Snapshot snapshot = TakeSnapshot();
    EXPECT_EQ(snapshot.notWalked, "Z");
    // Stops the test here if the number is wrong, since the next lines index into the list.
    ASSERT_EQ(snapshot.drives.size(), 2U);
    const DriveSnapshot& c = snapshot.drives[0];
    const DriveSnapshot& d = snapshot.drives[1];
    EXPECT_EQ(c.letter, 'C');
    EXPECT_EQ(d.letter, 'D');
    // The folder that is drive D is left out of C altogether, itself as well as its content;
    // otherwise one new file would be told under two drives. Entries are keyed by the path from
    // their own drive's root, hence plain SETUP.EXE on D.
    EXPECT_FALSE(c.entries.contains("CDROM"));
    EXPECT_FALSE(c.entries.contains("CDROM/SETUP.EXE"));
    EXPECT_TRUE(d.entries.contains("SETUP.EXE"));
}

TEST_F(RootTest, CopiesCoverTheDriveRootAndTheWindowsFoldersOnly) {
    TempRoot::writeFile(root.driveC() / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS/WIN.INI", "[windows]\r\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS/system/SHARED.DLL", "MZ");
    TempRoot::writeFile(root.driveC() / "GAMES/SAVE.DAT", "1");
    TempRoot::writeFile(root.driveC() / "WINDOWS/FONTS/BIG.FON", "F");
    const SetupCopies copies(TakeSnapshot());
    // One file for each covered place: the drive's root, the WINDOWS folder and its system folder.
    for (const char* covered : {"AUTOEXEC.BAT", "WINDOWS/WIN.INI", "WINDOWS/system/SHARED.DLL"}) {
        const auto copy = copies.CopyOf('C', covered);
        // Must hold before the copy is read, because the result is empty for a file that was not
        // copied.
        ASSERT_TRUE(copy) << covered;
        EXPECT_EQ(TempRoot::readFile(*copy), TempRoot::readFile(root.driveC() / covered));
    }
    EXPECT_FALSE(copies.CopyOf('C', "GAMES/SAVE.DAT"));
    // Lying below WINDOWS is not enough to be copied: system is covered, FONTS is not.
    EXPECT_FALSE(copies.CopyOf('C', "WINDOWS/FONTS/BIG.FON"));
}

} // namespace
