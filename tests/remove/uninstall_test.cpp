// The removal walk over the log's lines and the checks that keep Uninstall
// from deleting anything when it cannot finish.

#include "platform/drives.h"
#include "platform/failure.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"
#include "tests/support/temp_root.h"

#include <filesystem>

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

TEST_P(RefusedUninstall, SaysWhyAndDeletesNothing) {
    TempRoot::writeFile(C("app/a.txt"), "a");
    fs::create_directories(C("group"));
    fs::create_directories(C("WINDOWS/Start Menu/Programs")); // empty: rd could take it
    LineList batfile;
    EXPECT_EQ(FailureOf([&] { uninstall::Uninstall(GetParam().un, batfile, "C:\\APP"); }),
              GetParam().message);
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
