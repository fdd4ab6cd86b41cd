// The file calls that change or delete a name reach it one folder at a time
// without following a link: a folder on the way that is a link, or that
// another process swaps for one while they run, never lets them act on
// the user's files that the link points to.

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/kept_files.h"
#include "tests/support/folder_swapper.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

struct FileCall {
    const char* name;
    const char* entry; // what it acts on: "file" or "folder", numbered
    bool (*call)(const std::string& path);
};

void PrintTo(const FileCall& call, std::ostream* out) {
    *out << call.name;
}

const FileCall kCalls[] = {
    {"DeleteFileA", "file", [](const std::string& path) { return win::DeleteFileA(path); }},
    {"RemoveDirectoryA", "folder",
     [](const std::string& path) { return win::RemoveDirectoryA(path); }},
    {"SetFileAttributesA", "file",
     [](const std::string& path) {
         return win::SetFileAttributesA(path, win::FILE_ATTRIBUTE_READONLY);
     }},
    // With the stamp of whatever the path leads to, links followed: the
    // user's own file when the folder is a link at that moment.
    {"DeleteWrittenFileA", "file",
     [](const std::string& path) {
         const auto stamp = win::GetEntryStampA(path);
         return stamp && win::DeleteWrittenFileA(path, *stamp) == win::WrittenFileDeletion::Deleted;
     }},
};

class FolderOnTheWay : public RootTest, public ::testing::WithParamInterface<FileCall> {
  protected:
    // The installation's folder and the user's hold the same names.
    FolderOnTheWay() {
        for (const fs::path& folder : {user, data / "swapped", data / "plain"})
            Fill(folder);
    }
    static void Fill(const fs::path& folder) {
        for (int i = 0; i < 100; ++i) {
            TempRoot::writeFile(folder / ("file" + std::to_string(i)), "x");
            fs::create_directories(folder / ("folder" + std::to_string(i)));
        }
    }
    static std::string Entry(const char* folder, int i) {
        return std::string("C:\\data\\") + folder + "\\" + GetParam().entry + std::to_string(i);
    }
    // The file and the folder of that number are there, the file writable.
    static void ExpectUntouched(const fs::path& folder, int i) {
        const fs::path file = folder / ("file" + std::to_string(i));
        EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none) << file;
        EXPECT_TRUE(fs::is_directory(folder / ("folder" + std::to_string(i)))) << file;
    }
    void ExpectUserFilesUntouched() const {
        for (int i = 0; i < 100; ++i)
            ExpectUntouched(user, i);
    }

    const fs::path user = root.path() / "user";
    const fs::path data = root.driveC() / "data";
};

TEST_P(FolderOnTheWay, SwappedForALinkMeanwhileLeavesTheUsersFiles) {
    FolderSwapper swapper(data / "swapped", user, root.path() / "parked");
    ASSERT_TRUE(swapper.started());
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 100; ++i)
            GetParam().call(Entry("swapped", i));
    swapper.stop();

    ExpectUserFilesUntouched();
    // The same calls on a folder that stays where it is do their work.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(GetParam().call(Entry("plain", i))) << i;
}

TEST_P(FolderOnTheWay, ThatIsALinkMakesTheCallFail) {
    fs::create_directory_symlink(user, data / "linked");
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(GetParam().call(Entry("linked", i))) << i;
    ExpectUserFilesUntouched();
}

// A call in a folder, then another process moves that folder away and puts
// a new one of the same name in its place: the next call acts in the new
// folder, not in the one the first call held.
TEST_P(FolderOnTheWay, ReplacedBetweenTwoCallsTheSecondActsInTheNewFolder) {
    ASSERT_TRUE(GetParam().call(Entry("plain", 0)));
    const fs::path plain = data / "plain";
    const fs::path moved = data / "moved";
    const std::string replace = "mv '" + plain.string() + "' '" + moved.string() + "'";
    ASSERT_EQ(std::system(replace.c_str()), 0);
    Fill(plain);
    EXPECT_TRUE(GetParam().call(Entry("plain", 1)));
    ExpectUntouched(moved, 1);
    EXPECT_TRUE(GetParam().call(Entry("moved", 1)));
    ExpectUntouched(plain, 2);
}

// The look at a file before its deletion takes the held folder too, and
// only while the path still leads to it.
TEST_F(RootTest, FileIdAfterTheFolderWasReplacedIsOfTheNewFolder) {
    const fs::path folder = root.driveC() / "data";
    TempRoot::writeFile(folder / "a", "x");
    TempRoot::writeFile(folder / "b", "x");
    ASSERT_TRUE(win::GetFileId("C:\\data\\a").has_value());
    fs::rename(folder, root.driveC() / "moved");
    TempRoot::writeFile(folder / "b", "y");
    EXPECT_EQ(win::GetFileId("C:\\data\\b"), win::GetHostFileId(folder / "b"));
    // The folder held first still holds a; the new one does not.
    EXPECT_EQ(win::GetFileId("C:\\data\\a"), std::nullopt);
    EXPECT_EQ(win::GetFileId("C:\\moved\\b"), win::GetHostFileId(root.driveC() / "moved/b"));
}

INSTANTIATE_TEST_SUITE_P(Files, FolderOnTheWay, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
