// Private folders: one made inside a missing folder leaves that folder
// private too, so it can serve as a private folder itself later (the
// runtime folder, first made for the notes folder inside it, then used for
// the DDE sockets).

#include "platform/private_folder.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct NestedCase {
    const char* name;
    const char* first;  // opened first, below the test's folder
    const char* second; // opened after it
};

void PrintTo(const NestedCase& c, std::ostream* out) {
    *out << c.name;
}

class PrivateFolderTest : public RootTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(PrivateFolderTest, ParentMadeOnTheWayIsUsableAfterwards) {
    const NestedCase& c = GetParam();
    ::umask(022);
    const fs::path base = root.path() / "runtime";
    const auto first = win::OpenPrivateFolder(base / c.first);
    ASSERT_TRUE(first.fd) << first.reason;
    const auto second = win::OpenPrivateFolder(base / c.second);
    EXPECT_TRUE(second.fd) << second.reason;
    struct stat info {};
    ASSERT_EQ(stat((base / c.second).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

INSTANTIATE_TEST_SUITE_P(Folders, PrivateFolderTest,
                         ::testing::Values(NestedCase{"NotesBeforeSockets", "vantorel/unfinished",
                                                      "vantorel"},
                                           NestedCase{"TwoLevelsDown", "a/b/c", "a/b"},
                                           NestedCase{"SameFolderTwice", "vantorel", "vantorel"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, FolderOpenToOthersIsRefused) {
    const fs::path open = root.path() / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    const auto folder = win::OpenPrivateFolder(open);
    EXPECT_FALSE(folder.fd);
    EXPECT_EQ(folder.reason, open.string() + " is open to other users");
}

} // namespace
