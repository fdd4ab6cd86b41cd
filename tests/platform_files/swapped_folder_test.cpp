// The file calls that change or delete a name reach it one folder at a time
// without following a link: a folder on the way that is a link, or that
// another process swaps for one while they run, never lets them act on
// the user's files that the link points to.

#include "platform/files.h"
#include "tests/support/folder_swapper.h"
#include "tests/support/temp_root.h"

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
};

class FolderOnTheWay : public RootTest, public ::testing::WithParamInterface<FileCall> {
  protected:
    // The installation's folder and the user's hold the same names.
    FolderOnTheWay() {
        for (const fs::path& folder : {user, data / "swapped", data / "plain"}) {
            for (int i = 0; i < 100; ++i) {
                TempRoot::writeFile(folder / ("file" + std::to_string(i)), "x");
                fs::create_directories(folder / ("folder" + std::to_string(i)));
            }
        }
    }
    static std::string Entry(const char* folder, int i) {
        return std::string("C:\\data\\") + folder + "\\" + GetParam().entry + std::to_string(i);
    }
    void ExpectUserFilesUntouched() const {
        for (int i = 0; i < 100; ++i) {
            const fs::path file = user / ("file" + std::to_string(i));
            EXPECT_TRUE(fs::exists(file)) << i;
            EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none)
                << i;
            EXPECT_TRUE(fs::is_directory(user / ("folder" + std::to_string(i)))) << i;
        }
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

INSTANTIATE_TEST_SUITE_P(Files, FolderOnTheWay, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
