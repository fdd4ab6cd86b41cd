// Files the installation does not own: a file line that replaces one keeps
// it in unin.bak first, and the uninstaller's deletions followed by putting
// the kept files back leave it as it was; the suite's own files are refused
// by identity whatever the spelling; the log on disk is one the uninstaller
// accepts after every copy; and a run that raised is taken back whole.

#include "installer/logic/install_run.h"
#include "installer/logic/install_view.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"
#include "tests/install_run/recording_server.h"
#include "tests/install_run/recording_view.h"
#include "tests/install_run/skyline_media.h"
#include "tests/install_run/tree_snapshot.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

const std::string kDest = "c:\\program files\\Skyline";

// A folder of the host outside the root, reached through drive Z:.
class OutsideFolder {
  public:
    OutsideFolder()
        : path_(fs::temp_directory_path() / ("vantorel-outside-" + std::to_string(getpid()) + '-' +
                                             std::to_string(counter_++))) {
        fs::create_directories(path_);
    }
    ~OutsideFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }
    std::string windows() const { return win::ToWindowsPath(path_).value_or("?"); }

  private:
    static inline int counter_ = 0;
    fs::path path_;
};

void WriteWithMode(const fs::path& file, const std::string& bytes, mode_t mode) {
    TempRoot::writeFile(file, bytes);
    chmod(file.c_str(), mode);
}

// What the uninstaller does with the log on disk: deletes what it names,
// then puts the kept files back.
void RemoveAsTheUninstaller(const std::string& destination) {
    LineList un;
    un.setText(win::ReadWholeFile(destination + "\\unin.ini").value_or(""));
    uninstall::RequireSafeLog(un);
    uninstall::DeleteLoggedEntries(un);
    uninstall::RestoreKeptFiles(destination);
}

// A user's entry at a place that a file line replaces.
struct ReplacedCase {
    const char* name;
    // Makes the user's entry and gives the script body that replaces it and
    // the host path that body writes.
    std::function<std::pair<Lines, fs::path>(const TempRoot&, const OutsideFolder&)> make;
};

void PrintTo(const ReplacedCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacedFileTest : public SkylineTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedFileTest, IsKeptAndComesBackAfterRemoval) {
    OutsideFolder outside;
    const auto [body, replaced] = GetParam().make(root, outside);
    Lines script{":install", "PINBALL.EX_", "remove.exe", ""};
    script.insert(script.end(), body.begin(), body.end());
    const std::string name = replaced.filename().string();
    const std::string before = TreeSnapshot(replaced.parent_path())[name];
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(ScriptWithBody(script)), kSource, kDest, un, view, QuickTimings());

    // Installed in its place, the old one kept beside the log.
    EXPECT_EQ(TempRoot::readFile(replaced), MediaBytes("TABLES.DAT"));
    EXPECT_TRUE(fs::is_symlink(replaced) == false);
    const auto index = FileText(kDest + "\\unin.bak\\index.ini");
    ASSERT_TRUE(index);
    EXPECT_EQ(std::ranges::count(*index, '\t'), 1);

    RemoveAsTheUninstaller(kDest);
    EXPECT_EQ(TreeSnapshot(replaced.parent_path())[name], before);
    EXPECT_FALSE(fs::exists(Host(kDest + "\\unin.bak")));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReplacedFileTest,
    ::testing::Values(
        ReplacedCase{"WindowsDirectory",
                     [](const TempRoot& root, const OutsideFolder&) {
                         const fs::path file = root.driveC() / "WINDOWS/TABLES.DAT";
                         WriteWithMode(file, "the user's table", 0640);
                         return std::pair(Lines{":win", "TABLES.DAT"}, file);
                     }},
        ReplacedCase{
            "FileThroughDriveZ",
            [](const TempRoot&, const OutsideFolder& outside) {
                const fs::path file = outside.path() / "TABLES.DAT";
                WriteWithMode(file, "a file outside the root", 0600);
                return std::pair(Lines{':' + outside.windows() + '\\', "TABLES.DAT"}, file);
            }},
        ReplacedCase{"LinkToAFileElsewhere",
                     [](const TempRoot& root, const OutsideFolder& outside) {
                         WriteWithMode(outside.path() / "mine.dat", "pointed to", 0600);
                         const fs::path link = root.driveC() / "WINDOWS/TABLES.DAT";
                         fs::create_symlink(outside.path() / "mine.dat", link);
                         return std::pair(Lines{":win", "TABLES.DAT"}, link);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkylineTest, LinkAtTheTargetIsReplacedNotWrittenThrough) {
    OutsideFolder outside;
    WriteWithMode(outside.path() / "mine.dat", "pointed to", 0600);
    fs::create_symlink(outside.path() / "mine.dat", root.driveC() / "WINDOWS/TABLES.DAT");
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(ScriptWithBody({":install", "PINBALL.EX_", "", ":win", "TABLES.DAT"})),
               kSource, kDest, un, view, QuickTimings());

    EXPECT_EQ(TempRoot::readFile(outside.path() / "mine.dat"), "pointed to");
    EXPECT_FALSE(fs::is_symlink(root.driveC() / "WINDOWS/TABLES.DAT"));
    EXPECT_EQ(fs::read_symlink(Host(kDest + "\\unin.bak\\00000001")), outside.path() / "mine.dat");
}

// The installation folder is a link to a folder of the user's: the install
// writes through it, but keeps the user's file it replaces there, and the
// uninstaller's deletions (which never go through a link) followed by
// putting the kept files back leave the user's files as they were.
TEST_F(SkylineTest, InstallFolderThatIsALinkGetsTheUsersFileBack) {
    OutsideFolder outside;
    WriteWithMode(outside.path() / "TABLES.DAT", "the user's table", 0600);
    WriteWithMode(outside.path() / "letter.txt", "another file of the user's", 0644);
    fs::create_directories(root.driveC() / "program files");
    fs::create_symlink(outside.path(), root.driveC() / "program files/K");
    const std::string destination = "c:\\program files\\K";
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(ScriptWithBody({":install", "PINBALL.EX_", "TABLES.DAT"})), kSource,
               destination, un, view, QuickTimings());
    EXPECT_EQ(TempRoot::readFile(outside.path() / "TABLES.DAT"), MediaBytes("TABLES.DAT"));

    RemoveAsTheUninstaller(destination);
    EXPECT_EQ(TempRoot::readFile(outside.path() / "TABLES.DAT"), "the user's table");
    EXPECT_EQ(TempRoot::readFile(outside.path() / "letter.txt"), "another file of the user's");
}

TEST_F(SkylineTest, ReinstallKeepsTheFirstBackupAndNotItsOwnCopies) {
    const fs::path file = root.driveC() / "WINDOWS/TABLES.DAT";
    WriteWithMode(file, "the user's table", 0644);
    const LineList script(
        ScriptWithBody({":install", "PINBALL.EX_", "", ":win", "TABLES.DAT", ":install"}));
    RecordingServer progman;
    for (int run = 0; run < 2; ++run) {
        RecordingView view;
        LineList un;
        RunInstall(script, kSource, kDest, un, view, QuickTimings());
    }

    EXPECT_EQ(FileText(kDest + "\\unin.bak\\index.ini"), "00000001\tC:\\WINDOWS\\TABLES.DAT\r\n");
    RemoveAsTheUninstaller(kDest);
    EXPECT_EQ(TempRoot::readFile(file), "the user's table");
}

// A file line that names one of the suite's own files, by any spelling.
struct RefusedCase {
    const char* name;
    // The section header's text and the file line; the path they give.
    std::function<std::pair<Lines, std::string>(const TempRoot&)> target;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedTargetTest : public SkylineTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTargetTest, StopsWithTheFileErrorAndIsTakenBack) {
    TempRoot::writeFile(root.driveC() / "WINDOWS/games.ini", "the catalogue\r\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS/tess.ini", ":run\r\nc:\\x\r\n");
    fs::create_directories(root.path() / "dde");
    const auto [section, path] = GetParam().target(root);
    const auto before = TreeSnapshot(root.path());
    RecordingView view;
    LineList un;
    Lines body{":install", "PINBALL.EX_", ""};
    body.insert(body.end(), section.begin(), section.end());
    const LineList script(ScriptWithBody(body));
    InstallRun run(script, kSource, kDest, un, view, QuickTimings());
    try {
        run.Perform();
        ADD_FAILURE() << "the run replaced " << path;
    } catch (const win::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + path);
    }
    EXPECT_EQ(run.Undo(), Lines{});
    EXPECT_EQ(TreeSnapshot(root.path()), before);
}

// The root's folder as drive Z: reaches it.
std::string RootThroughZ(const TempRoot& root) {
    return win::ToWindowsPath(root.path()).value_or("?") + '\\';
}

RefusedCase Refused(const char* name, std::string header, std::string line,
                    std::string (*prefix)(const TempRoot&)) {
    return {name, [=](const TempRoot& root) {
                return std::pair(Lines{':' + (prefix ? prefix(root) : "") + header, line},
                                 (prefix ? prefix(root) : "") + header + line);
            }};
}

INSTANTIATE_TEST_SUITE_P(
    SuiteFiles, RefusedTargetTest,
    ::testing::Values(
        RefusedCase{
            "CatalogueInCapitals",
            [](const TempRoot&) {
                return std::pair(Lines{":win", "GAMES.INI"}, std::string("C:\\WINDOWS\\GAMES.INI"));
            }},
        Refused("SettingsThroughDriveZ", "drive_c\\WINDOWS\\", "Tess.ini", RootThroughZ),
        Refused("ProgramManagerSettingsNotYetThere", "C:\\windows\\", "progman.ini", nullptr),
        Refused("DrivesFile", "", "DRIVES", RootThroughZ),
        Refused("RunnersFile", "", "runners", RootThroughZ),
        Refused("DdeFolder", "dde\\", "PROGMAN.lock", RootThroughZ),
        Refused("OwnLog", kDest + '\\', "UNIN.INI", nullptr)),
    [](const auto& info) { return std::string(info.param.name); });

// After every copy the log on disk is one the uninstaller accepts, and it
// names every file the run has put into the destination so far.
class LogOnDiskView : public RecordingView {
  public:
    void Record(const std::string& line) override {
        LineList un;
        un.setText(win::ReadWholeFile(kDest + "\\unin.ini").value_or(""));
        try {
            uninstall::RequireSafeLog(un);
        } catch (const std::exception& refused) {
            ADD_FAILURE() << "after " << line << ": " << refused.what();
        }
        const Lines entries = uninstall::Entries(un);
        for (const auto& file : fs::directory_iterator(*win::ToHostPath(kDest))) {
            const std::string name = file.path().filename().string();
            if (name == "unin.ini" || name == "unin.bak")
                continue;
            EXPECT_NE(std::ranges::find(entries, kDest + '\\' + name), entries.end())
                << name << " after " << line;
        }
        ++looks;
    }
    int looks = 0;
};

TEST_F(SkylineTest, LogOnDiskNamesEveryCopyAndHasItsFormAfterEach) {
    RecordingServer progman;
    LogOnDiskView view;
    LineList un;
    RunInstall(LineList(ScriptWithBody({":install", "PINBALL.EX_", "TABLES.DAT", "", ":win\\system",
                                        "SKYSND.DL_", "", ":install", "remove.exe"})),
               kSource, kDest, un, view, QuickTimings());
    EXPECT_EQ(view.looks, 6); // four copies, two group items
}

TEST_F(SkylineTest, RunThatFailedIsTakenBackToTheTreeItFound) {
    // The user's read-only file stops the walk at the Windows system folder.
    const fs::path users = root.driveC() / "WINDOWS/system/skysnd.dll";
    WriteWithMode(users, "the user's library", 0444);
    const fs::path kept = root.driveC() / "WINDOWS/TABLES.DAT";
    WriteWithMode(kept, "the user's table", 0600);
    const auto before = TreeSnapshot(root.driveC());
    RecordingView view;
    LineList un;
    const LineList script(ScriptWithBody({":install", "PINBALL.EX_", "remove.exe", "", ":win",
                                          "TABLES.DAT", "", ":win\\system", "SKYSND.DL_"}));
    InstallRun run(script, kSource, kDest, un, view, QuickTimings());
    EXPECT_THROW(run.Perform(), win::Failure);
    ASSERT_TRUE(fs::exists(Host(kDest + "\\pinball.exe")));
    EXPECT_EQ(TempRoot::readFile(kept), MediaBytes("TABLES.DAT"));

    EXPECT_EQ(run.Undo(), Lines{});
    EXPECT_EQ(TreeSnapshot(root.driveC()), before);
}

TEST_F(SkylineTest, StoppedReinstallGetsTheEarlierLogBack) {
    RecordingServer progman;
    const LineList script(SampleScript());
    LineList un;
    RecordingView first;
    RunInstall(script, kSource, kDest, un, first, QuickTimings());
    const auto installed = TreeSnapshot(root.driveC());

    // A view that asks to stop at the second file line.
    struct StoppingView : RecordingView {
        bool StopRequested() const override { return ++asked > 1; }
        mutable int asked = 0;
    } second;
    InstallRun run(script, kSource, kDest, un, second, QuickTimings());
    try {
        run.Perform();
        ADD_FAILURE() << "the run did not stop";
    } catch (const win::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "The installation was stopped");
    }
    EXPECT_EQ(run.Undo(), Lines{});
    // The file copied again is the installation's; the rest is as it was.
    EXPECT_EQ(TreeSnapshot(root.driveC()), installed);
}

} // namespace
