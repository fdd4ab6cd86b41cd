// A write killed by the kernel between giving its new file a hidden name and
// renaming that over the old file leaves the hidden name behind; the next
// write into the folder removes it, and nothing that merely looks like it,
// and so does the next write of any later process, into any folder.

#include "platform/files.h"
#include "tests/support/injected_run.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> HiddenNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".vantorel-"))
            names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Where a write notes its hidden name: the user's runtime folder.
fs::path Notes() {
    return fs::path(std::getenv("XDG_RUNTIME_DIR")) / "vantorel" / "unfinished";
}

// Runs the write program, which strace kills with SIGKILL at its first
// rename: after it has given its new file a hidden name. True when it was
// killed there.
bool WriteKilledAtRename(const std::string& windowsPath, const std::string& text) {
    const auto status = RunWithInjection("rename,renameat,renameat2:signal=SIGKILL",
                                         {WRITE_FILE_PROGRAM, windowsPath, text});
    return status && KilledBy(*status, SIGKILL);
}

// The first write of a process into the folder after the kill.
struct NextWrite {
    const char* name;
    bool (*write)();
};

void PrintTo(const NextWrite& write, std::ostream* out) {
    *out << write.name;
}

const NextWrite kNextWrites[] = {
    {"ReplacingAFile", [] { return win::WriteWholeFile("C:\\data\\other.ini", "again"); }},
    {"WritingANewFile", [] { return win::WriteWholeFile("C:\\data\\new.ini", "new"); }},
    {"CopyingAFile",
     [] { return win::CopyFileA("C:\\data\\other.ini", "C:\\data\\copy.ini", false); }},
};

class KilledWrite : public RootTest, public ::testing::WithParamInterface<NextWrite> {
  protected:
    fs::path Data() const { return root.driveC() / "data"; }
};

TEST_P(KilledWrite, LeavesAHiddenNameThatTheNextWriteRemoves) {
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    TempRoot::writeFile(Data() / "kept.ini", "old");
    TempRoot::writeFile(Data() / "other.ini", "other");

    ASSERT_TRUE(WriteKilledAtRename("C:\\data\\kept.ini", "new"));
    const std::vector<std::string> debris = HiddenNamesIn(Data());
    ASSERT_EQ(debris.size(), 1u);
    EXPECT_EQ(TempRoot::readFile(Data() / debris[0]), "new");
    EXPECT_EQ(TempRoot::readFile(Data() / "kept.ini"), "old");

    // The killed process's id, and names that only look like its debris.
    const std::string dead = debris[0].substr(10, debris[0].find('-', 10) - 10);
    TempRoot::writeFile(Data() / (".vantorel-" + dead + "-42"), "more debris");
    const std::vector<std::string> bystanders = {
        ".vantorel-1-5",                // process 1 runs for ever
        ".vantorel-" + dead + "-7x",    // not only digits
        ".vantorel-" + dead + "-",      // no number
        ".vantorel--" + dead,           // no process
        ".vantorel-" + dead,            // no number part
        ".Vantorel-" + dead + "-3",     // another spelling
        "vantorel-" + dead + "-3",      // not hidden
        ".vantorel-" + dead + "-3.bak", // more after the number
    };
    for (const std::string& name : bystanders)
        TempRoot::writeFile(Data() / name, "keep");
    fs::create_directory(Data() / (".vantorel-" + dead + "-8"));
    fs::create_symlink(Data() / "kept.ini", Data() / (".vantorel-" + dead + "-9"));

    ASSERT_TRUE(GetParam().write());

    EXPECT_FALSE(fs::exists(Data() / debris[0]));
    EXPECT_FALSE(fs::exists(Data() / (".vantorel-" + dead + "-42")));
    for (const std::string& name : bystanders)
        EXPECT_EQ(TempRoot::readFile(Data() / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(Data() / (".vantorel-" + dead + "-8")));
    EXPECT_TRUE(fs::is_symlink(Data() / (".vantorel-" + dead + "-9")));
    EXPECT_EQ(TempRoot::readFile(Data() / "kept.ini"), "old");
}

// A folder that nothing writes to again keeps no hidden name either: the
// first write of any later process of ours, into whatever folder, removes it
// (here a reinstall's file in the system folder, then a settings file).
TEST_F(RootTest, HiddenNameOfAKilledWriteGoesWithTheNextWriteAnywhere) {
    if (!StraceInstalled())
        GTEST_SKIP() << "strace is not installed";
    const fs::path system = root.driveC() / "WINDOWS" / "system";
    TempRoot::writeFile(system / "kept.dll", "old");
    ASSERT_TRUE(WriteKilledAtRename("C:\\WINDOWS\\system\\kept.dll", "new"));
    ASSERT_EQ(HiddenNamesIn(system).size(), 1u);

    ASSERT_TRUE(win::WriteWholeFile("C:\\WINDOWS\\tess.ini", "settings"));
    EXPECT_TRUE(HiddenNamesIn(system).empty());
    EXPECT_EQ(TempRoot::readFile(system / "kept.dll"), "old");
    EXPECT_TRUE(fs::is_empty(Notes()));
}

// A write that ends normally takes its note with it.
TEST_F(RootTest, FinishedReplaceLeavesNoNote) {
    ASSERT_TRUE(win::WriteWholeFile("C:\\data.ini", "first"));
    ASSERT_TRUE(win::WriteWholeFile("C:\\data.ini", "second"));
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "data.ini"), "second");
    ASSERT_TRUE(fs::is_directory(Notes()));
    EXPECT_TRUE(fs::is_empty(Notes()));
    EXPECT_TRUE(HiddenNamesIn(root.driveC()).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, KilledWrite, ::testing::ValuesIn(kNextWrites),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
