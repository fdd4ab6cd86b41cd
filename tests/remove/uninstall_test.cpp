// The removal walk over the log's lines and the checks that keep Uninstall
// from deleting anything when it cannot finish.

#include "platform/drives.h"
#include "platform/failure.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"
#include "tests/support/folder_swapper.h"
#include "tests/support/injected_run.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The message of the failure that a call raises.
template <typename Call> std::string FailureOf(Call call) {
    try {
        call();
    } catch (const win::Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

// The installation directory every case works in, as remove does.
class InstallDir : public RootTest {
  protected:
    void SetUp() override {
        fs::create_directories(root.driveC() / "app");
        ASSERT_TRUE(win::SetCurrentDirectoryA("c:\\app"));
    }
    fs::path C(const char* hostPath) const { return root.driveC() / hostPath; }
};

struct WalkRow {
    const char* entry; // log line; nullptr: a bystander that no line names
    const char* made;  // made under drive C before the walk; '/' at the end: a folder
    bool kept;         // whether `made` is still there afterwards
    bool readOnly = false;
};

const WalkRow kWalk[] = {
    {"c:\\app\\a.exe", "app/a.exe", false},
    {"sub\\rel.txt", "app/sub/rel.txt", false}, // relative to the installation directory
    {":c:\\app\\sub\\", "app/sub/", false},     // emptied by the line before
    {"c:\\app\\missing.txt", nullptr, false},
    {"C:\\APP\\AFTER-MISSING.TXT", "app/after-missing.txt", false},
    {":c:\\app\\nobackslashX", "app/nobackslash/", false}, // the last letter is cut
    {nullptr, "app/nobackslashX/", true},
    {":c:\\app\\full\\", "app/full/keep.txt", true},            // not empty: stays
    {"c:\\app\\readonly.txt", "app/readonly.txt", false, true}, // read-only cleared first
    {"", nullptr, false},
    {"+c:\\group\\", "group/", false},
    {nullptr, "app/title.txt", true}, // line 0 names it
    // Empty, but the Start Menu's own folder: it stays whatever line names it.
    {":c:\\windows\\start menu\\programs\\", "WINDOWS/Start Menu/Programs/", true},
    // The Windows directory's system folder, even when it is empty.
    {":c:\\windows\\SYSTEM\\", "WINDOWS/system/", true},
};

TEST_F(InstallDir, WalkDeletesWhatTheEntriesNameAndPassesOverFailures) {
    LineList un({"c:\\app\\title.txt"});
    for (const WalkRow& row : kWalk) {
        if (row.entry)
            un.add(row.entry);
        if (!row.made)
            continue;
        const fs::path made = C(row.made);
        if (std::string_view(row.made).ends_with('/'))
            fs::create_directories(made);
        else
            TempRoot::writeFile(made, "x");
        if (row.readOnly)
            fs::permissions(made, fs::perms::owner_write, fs::perm_options::remove);
    }

    uninstall::DeleteLoggedEntries(un);

    for (const WalkRow& row : kWalk) {
        if (row.made) {
            EXPECT_EQ(fs::exists(C(row.made)), row.kept) << row.made;
        }
    }
}

// The stand-in's own files beside the drives are never an installation's,
// whatever a log names and by whatever drive it reaches them.
TEST_F(InstallDir, WalkNeverDeletesTheRootsOwnData) {
    std::string rootOnZ = "Z:";
    for (const char c : root.path().string())
        rootOnZ += c == '/' ? '\\' : c;
    TempRoot::writeFile(root.path() / "dde" / "PROGMAN.lock", "1\n");
    TempRoot::writeFile(root.path() / "dosbox" / "dosbox.conf", "[sdl]\n");
    const std::string drives = TempRoot::readFile(root.path() / "drives");
    ASSERT_FALSE(drives.empty());
    const LineList un({"title", rootOnZ + "\\drives", rootOnZ + "\\DDE\\progman.lock",
                       rootOnZ + "\\dosbox\\dosbox.conf", ":" + rootOnZ + "\\dosbox\\",
                       "c:\\app\\a.exe", ":c:\\app\\"});
    TempRoot::writeFile(C("app/a.exe"), "x");

    uninstall::DeleteLoggedEntries(un);

    EXPECT_EQ(TempRoot::readFile(root.path() / "drives"), drives);
    EXPECT_TRUE(fs::exists(root.path() / "dde" / "PROGMAN.lock"));
    EXPECT_TRUE(fs::exists(root.path() / "dosbox" / "dosbox.conf"));
    EXPECT_FALSE(fs::exists(C("app/a.exe"))); // the installation's own file still goes
}

TEST_F(InstallDir, WalkNeverReachesThroughALinkedFolder) {
    // A folder of the installation replaced by a link to the user's files.
    const fs::path elsewhere = root.path() / "elsewhere";
    TempRoot::writeFile(elsewhere / "save.dat", "the user's");
    fs::create_directories(elsewhere / "empty");
    fs::create_directory_symlink(elsewhere, C("app/data"));
    // And drive Z, which shows the whole host, reached through the same link.
    root.mapDrive('Z', "/");
    const std::string throughZ = "Z:" + (C("app/data") / "save.dat").string();
    TempRoot::writeFile(C("app/own.txt"), "installed");
    const LineList un({"Title", R"(c:\app\data\save.dat)", throughZ, R"(:c:\app\data\empty\)",
                       R"(data\save.dat)", R"(c:\app\own.txt)"});

    uninstall::DeleteLoggedEntries(un);

    EXPECT_TRUE(fs::exists(elsewhere / "save.dat"));
    EXPECT_TRUE(fs::exists(elsewhere / "empty"));
    EXPECT_TRUE(fs::is_symlink(C("app/data")));
    // Paths that pass through no link are walked as before.
    EXPECT_FALSE(fs::exists(C("app/own.txt")));
}

// A 10,000-line log over 100 folders is walked by a process of its own
// while another process keeps swapping one installed folder with a link to
// the user's folder, whose files have the same names.
TEST_F(InstallDir, WalkNeverFollowsAFolderSwappedForALinkMeanwhile) {
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    const fs::path user = root.path() / "user";
    LineList un({"Title"});
    for (int folder = 0; folder < 100; ++folder) {
        const std::string folderName = "dir" + std::to_string(folder);
        for (int file = 0; file < 100; ++file) {
            const std::string fileName = "file" + std::to_string(file) + ".dat";
            TempRoot::writeFile(C("app") / folderName / fileName, "installed");
            un.add("c:\\app\\" + folderName + "\\" + fileName);
        }
    }
    un.saveToFile("c:\\app\\unin.ini");
    for (int file = 0; file < 100; ++file)
        TempRoot::writeFile(user / ("file" + std::to_string(file) + ".dat"), "the user's");

    FolderSwapper swapper(C("app/dir50"), user, root.path() / "parked");
    ASSERT_TRUE(swapper.started());
    // The deletions of the swapped folder's files (one call each, the
    // 5,001st to the 5,100th) are held back at their start, long enough
    // for the swapping to meet them on a loaded machine too.
    const auto status =
        RunWithInjection("unlink,unlinkat:delay_enter=20000:when=5001..5100", {WALK_LOG_PROGRAM});
    swapper.stop();

    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    std::size_t userFiles = 0;
    for (const auto& file : fs::directory_iterator(user))
        userFiles += TempRoot::readFile(file.path()) == "the user's";
    EXPECT_EQ(userFiles, 100u);
    // The swapped folder is the installation's again; every other is empty.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(C("app/dir50"))));
    for (int folder = 0; folder < 100; ++folder) {
        if (folder != 50) {
            EXPECT_TRUE(fs::is_empty(C("app") / ("dir" + std::to_string(folder)))) << folder;
        }
    }
}

struct IncompleteLog {
    const char* name;
    LineList un;
    const char* message;
};

void PrintTo(const IncompleteLog& log, std::ostream* out) {
    *out << log.name;
}

const char kIncomplete[] =
    "unin.ini is incomplete: it needs a title, at least one entry and the group line";

class RefusedUninstall : public InstallDir, public ::testing::WithParamInterface<IncompleteLog> {};

// "{root}" in a line or the message stands for the root's host folder as
// drive Z names it.
std::string WithRoot(std::string text, const fs::path& root) {
    std::string onZ = "Z:";
    for (const char c : root.string())
        onZ += c == '/' ? '\\' : c;
    if (const auto at = text.find("{root}"); at != std::string::npos)
        text.replace(at, 6, onZ);
    return text;
}

TEST_P(RefusedUninstall, SaysWhyAndDeletesNothing) {
    TempRoot::writeFile(C("app/a.txt"), "a");
    fs::create_directories(C("group"));
    fs::create_directories(C("WINDOWS/Start Menu/Programs")); // empty: rd could take it
    LineList un;
    for (std::size_t line = 0; line < GetParam().un.count(); ++line)
        un.add(WithRoot(GetParam().un.at(line), root.path()));
    LineList batfile;
    EXPECT_EQ(FailureOf([&] { uninstall::Uninstall(un, batfile, "C:\\APP"); }),
              WithRoot(GetParam().message, root.path()));
    EXPECT_TRUE(fs::exists(C("app/a.txt")));
    EXPECT_TRUE(fs::exists(C("group")));
    EXPECT_TRUE(fs::exists(C("WINDOWS/Start Menu/Programs")));
    EXPECT_FALSE(fs::exists(C("gunin.bat")));
}

INSTANTIATE_TEST_SUITE_P(
    Uninstall, RefusedUninstall,
    ::testing::Values(
        IncompleteLog{"Empty", LineList(), kIncomplete},
        IncompleteLog{"TitleOnly", LineList({"Title"}), kIncomplete},
        IncompleteLog{"OneEntry", LineList({"Title", "c:\\app\\a.txt"}), kIncomplete},
        IncompleteLog{"EmptyLinesDoNotCount", LineList({"Title", "", "c:\\app\\a.txt", ""}),
                      kIncomplete},
        IncompleteLog{"FileLineWhereTheGroupLineBelongs",
                      LineList({"Title", "c:\\app\\a.txt", ":c:\\app\\"}),
                      "unin.ini is incomplete: the entry before the last is not "
                      "the group line"},
        IncompleteLog{"QuoteInTheGroupFolder",
                      LineList({"Title", "c:\\app\\a.txt", "+c:\\gr\"oup\\", ":c:\\app\\"}),
                      "The folder c:\\gr\"oup holds a double quote, so it cannot be removed "
                      "safely"},
        IncompleteLog{"GroupLineNamesTheProgramsFolder",
                      LineList({"Title", "c:\\app\\a.txt",
                                "+C:\\WINDOWS\\Start Menu\\Programs\\.\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names C:\\WINDOWS\\Start "
                      "Menu\\Programs\\., which is not a folder inside "
                      "C:\\WINDOWS\\Start Menu\\Programs"},
        IncompleteLog{"GroupLineClimbsAboveTheProgramsFolder",
                      LineList({"Title", "c:\\app\\a.txt",
                                "+c:\\windows\\start menu\\programs\\g\\..\\..\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names c:\\windows\\start "
                      "menu\\programs\\g\\..\\.., which is not a folder inside "
                      "C:\\WINDOWS\\Start Menu\\Programs"},
        IncompleteLog{"FurtherGroupLineNamesTheProgramsFolder",
                      LineList({"Title", "+C:\\WINDOWS\\Start Menu\\Programs\\", "c:\\app\\a.txt",
                                "+c:\\group\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names C:\\WINDOWS\\Start "
                      "Menu\\Programs, which is not a folder inside "
                      "C:\\WINDOWS\\Start Menu\\Programs"},
        IncompleteLog{"FurtherGroupLineNamesTheStartMenuInAnotherCase",
                      LineList({"Title", "c:\\app\\a.txt", "+c:\\group\\",
                                "+c:\\windows\\START MENU\\", "+c:\\group\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names c:\\windows\\START MENU, which "
                      "is not a folder inside C:\\WINDOWS\\Start Menu\\Programs"},
        IncompleteLog{"GroupLineThroughDriveZAndTheRootsHostFolder",
                      LineList({"Title", "c:\\app\\a.txt",
                                "+{root}\\drive_c\\WINDOWS\\Start Menu\\Programs\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names "
                      "{root}\\drive_c\\WINDOWS\\Start Menu\\Programs, which is not a folder "
                      "inside C:\\WINDOWS\\Start Menu\\Programs"},
        IncompleteLog{"GroupLineNamesADriveRoot",
                      LineList({"Title", "c:\\app\\a.txt", "+C:\\\\", ":c:\\app\\"}),
                      "unin.ini is unsafe: its group line names C:\\, which is not a "
                      "folder inside C:\\WINDOWS\\Start Menu\\Programs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallDir, UnwritableScriptStopsBeforeAnythingIsDeleted) {
    TempRoot::writeFile(C("app/a.txt"), "a");
    TempRoot::writeFile(C("gunin.bat"), "old");
    fs::permissions(C("gunin.bat"), fs::perms::owner_write, fs::perm_options::remove);
    LineList batfile;
    const LineList un({"Title", "c:\\app\\a.txt", "+c:\\group\\", ":c:\\app\\"});

    EXPECT_EQ(FailureOf([&] { uninstall::Uninstall(un, batfile, "C:\\APP"); }),
              "Cannot create file c:\\gunin.bat");
    EXPECT_TRUE(fs::exists(C("app/a.txt")));
    EXPECT_EQ(TempRoot::readFile(C("gunin.bat")), "old");
}

TEST(GroupFolder, IsTheEntryBeforeTheLastWithoutItsFirstAndLastCharacters) {
    EXPECT_EQ(uninstall::GroupFolder(
                  LineList({"T", "a", "+C:\\W\\Start Menu\\Programs\\G\\", ":c:\\app\\"})),
              "C:\\W\\Start Menu\\Programs\\G");
    // Empty lines are passed over.
    EXPECT_EQ(uninstall::GroupFolder(LineList({"T", "+c:\\g\\", "", ":c:\\app\\", ""})), "c:\\g");
    // The last character is cut whatever it is.
    EXPECT_EQ(uninstall::GroupFolder(LineList({"T", ":c:\\filey", "x"})), "c:\\file");
}

} // namespace
