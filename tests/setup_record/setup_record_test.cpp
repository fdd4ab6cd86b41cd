// The record of a setup's changes: where it goes, and the uninstall log and
// backups it is made of, as `remove` reads them.

#include "common/line_list.h"
#include "launcher/logic/drive_snapshot.h"
#include "launcher/logic/setup_changes.h"
#include "launcher/logic/setup_copies.h"
#include "launcher/logic/setup_record.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CommonCase {
    const char* name;
    std::vector<std::string> files;
    std::string folder;
};

void PrintTo(const CommonCase& c, std::ostream* out) {
    *out << c.name;
}

class CommonFolderTest : public ::testing::TestWithParam<CommonCase> {};

TEST_P(CommonFolderTest, IsTheDeepestFolderHoldingEveryFile) {
    EXPECT_EQ(DeepestCommonFolder(GetParam().files), GetParam().folder);
}

// A single file gives the folder it is in, not its own path. Letter case is ignored when names are
// compared, and the answer takes the spelling of the first file. Two drives have nothing in
// common, which gives the same empty string as an empty list.
INSTANTIATE_TEST_SUITE_P(
    Paths, CommonFolderTest,
    ::testing::Values(CommonCase{"OneFile", {"C:\\GAME\\GAME.EXE"}, "C:\\GAME"},
                      CommonCase{
                          "Nested", {"C:\\GAME\\GAME.EXE", "C:\\GAME\\DATA\\A.DAT"}, "C:\\GAME"},
                      // Names are compared whole: C:\GAME is no folder of C:\GAMES.
                      CommonCase{"NamePrefix", {"C:\\GAME\\A", "C:\\GAMES\\B"}, "C:"},
                      CommonCase{"LetterCase", {"C:\\Game\\A", "C:\\GAME\\B"}, "C:\\Game"},
                      CommonCase{"TwoDrives", {"C:\\GAME\\A", "D:\\GAME\\B"}, ""},
                      CommonCase{"None", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses lstat, so for a link the time is the link's own.
std::int64_t ModifiedNs(const fs::path& file) {
    struct stat status {};
    ::lstat(file.c_str(), &status);
    // Widened to 64 bits before the multiplication so that the product fits: 2 seconds and 5
    // nanoseconds give 2000000005.
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

class RecordTest : public RootTest {
  protected:
    // The changes of laying out files between two snapshots.
    SetupChanges Record(const std::function<void()>& setup, SetupRecord& record) {
        // Snapshot and copies must both come before the setup runs, as the copies are the only
        // source of the earlier bytes.
        const Snapshot before = TakeSnapshot();
        SetupCopies copies(before);
        setup();
        const SetupChanges changes = CompareSnapshots(before, TakeSnapshot(), copies);
        // Written after the second snapshot was taken, so the record's own files are not among the
        // changes it lists.
        record = WriteSetupRecord("Skyline", changes, copies);
        return changes;
    }
};

TEST_F(RecordTest, IsAnUninstallLogInTheFolderOfTheFilesWithTheEarlierFilesKept) {
    const fs::path c = root.driveC();
    // Both files lie in the drive's root, where copies are made, so the one that is changed and
    // the one that is deleted can both be backed up.
    TempRoot::writeFile(c / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    TempRoot::writeFile(c / "OLD.TXT", "old\r\n");
    SetupRecord record;
    const SetupChanges changes = Record(
        [&] {
            TempRoot::writeFile(c / "SKY/PINBALL.EXE", "MZ");
            TempRoot::writeFile(c / "SKY/TABLES/ONE.DAT", "1");
            // This file is outside C:\SKY, and all three added files share only the drive, yet the
            // record is expected in C:\SKY.
            TempRoot::writeFile(c / "WINDOWS/Start Menu/Programs/Skyline/Pinball.lnk", "L");
            TempRoot::writeFile(c / "AUTOEXEC.BAT", "PATH C:\\DOS;C:\\SKY\r\n");
            fs::remove(c / "OLD.TXT");
        },
        record);
    EXPECT_EQ(record.folder, "C:\\SKY");
    // The title comes first, then the added files, then the folders marked with ':' or '+'.
    // SKY\TABLES stands before SKY, which contains it. The changed and the deleted file are not in
    // this log; they are found through the index in unin.bak.
    EXPECT_EQ(TempRoot::readFile(c / "SKY/unin.ini"),
              "Skyline\r\n"
              "C:\\SKY\\PINBALL.EXE\r\n"
              "C:\\SKY\\TABLES\\ONE.DAT\r\n"
              "C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\Pinball.lnk\r\n"
              ":C:\\SKY\\TABLES\\\r\n"
              "+C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\\r\n"
              ":C:\\SKY\\\r\n");
    // The index ties each numbered backup to the path it came from; the numbers have eight digits
    // and are the names of the backup files.
    EXPECT_EQ(TempRoot::readFile(c / "SKY/unin.bak/index.ini"),
              "00000001\tC:\\AUTOEXEC.BAT\r\n00000002\tC:\\OLD.TXT\r\n");
    EXPECT_EQ(TempRoot::readFile(c / "SKY/unin.bak/00000001"), "PATH C:\\DOS\r\n");
    EXPECT_EQ(TempRoot::readFile(c / "SKY/unin.bak/00000002"), "old\r\n");
    EXPECT_EQ(record.notRestorable, std::vector<std::string>{});
    // The added files as the setup left them: inode, size, time, path.
    LineList written;
    written.setText(TempRoot::readFile(c / "SKY/unin.bak/written.ini"));
    ASSERT_EQ(written.count(), 3U);
    // Only the end of the line is compared, because the inode in front differs from run to run.
    // The 2 is the size of "MZ".
    EXPECT_TRUE(written.at(0).ends_with(
        "\t2\t" + std::to_string(ModifiedNs(c / "SKY/PINBALL.EXE")) + "\tC:\\SKY\\PINBALL.EXE"))
        << written.at(0);
    // The folders line leaves out C:\SKY\TABLES, which lies inside a folder already named, and the
    // programs line has neither the .lnk nor the .DAT file.
    EXPECT_EQ(SetupSummary(changes, record),
              (std::vector<std::string>{
                  "Added: 3 files, 3 folders", "Changed: 1 file", "Deleted: 1 file, 0 folders",
                  "Folders: C:\\SKY, C:\\WINDOWS\\Start Menu\\Programs\\Skyline",
                  "Programs: C:\\SKY\\PINBALL.EXE", "Record: C:\\SKY\\unin.ini"}));
}

TEST_F(RecordTest, AFolderThatHoldsAnotherLogGetsNoSecondOne) {
    const fs::path c = root.driveC();
    // There before the first snapshot, so it belongs to something else and not to this setup.
    TempRoot::writeFile(c / "GAMES/unin.ini", "Another\r\n");
    SetupRecord record;
    Record([&] { TempRoot::writeFile(c / "GAMES/NEW.EXE", "MZ"); }, record);
    // C:\GAMES holds the only added file but already has a log, so the record goes to a numbered
    // folder under WINDOWS. That folder is not the setup's, and the log lists it too, once with
    // '+' and once with ':'.
    EXPECT_EQ(record.folder, "C:\\WINDOWS\\SETUP001");
    EXPECT_EQ(TempRoot::readFile(c / "GAMES/unin.ini"), "Another\r\n");
    EXPECT_EQ(TempRoot::readFile(c / "WINDOWS/SETUP001/unin.ini"),
              "Skyline\r\nC:\\GAMES\\NEW.EXE\r\n+C:\\WINDOWS\\SETUP001\\\r\n"
              ":C:\\WINDOWS\\SETUP001\\\r\n");
}

TEST_F(RecordTest, AChangedFileThatNoCopyCoversIsToldNotRestorable) {
    const fs::path c = root.driveC();
    TempRoot::writeFile(c / "GAMES/SAVE.DAT", "1");
    SetupRecord record;
    Record(
        [&] {
            TempRoot::writeFile(c / "GAMES/SAVE.DAT", "2");
            // Gives the setup an added file in a new folder, beside the change to SAVE.DAT that
            // cannot be undone.
            TempRoot::writeFile(c / "GAMES/NEW/NEW.DAT", "3");
        },
        record);
    EXPECT_EQ(record.notRestorable, std::vector<std::string>{"C:\\GAMES\\SAVE.DAT"});
    // No file was backed up, so no index is written either.
    EXPECT_FALSE(fs::exists(c / "GAMES/NEW/unin.bak/index.ini"));
}

} // namespace
