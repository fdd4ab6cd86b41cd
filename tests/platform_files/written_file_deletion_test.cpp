// A file that a run wrote is deleted only while it is as the run left it:
// its size and modification time are compared with what the deletion
// itself finds in the folder it deletes in.

#include "platform/kept_files.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct WrittenCase {
    const char* name;
    // What happens to the file after its stamp was taken.
    std::function<void(const fs::path& file)> since;
    win::WrittenFileDeletion expected;
    bool leftInPlace; // something still stands at the path afterwards
};

void PrintTo(const WrittenCase& c, std::ostream* out) {
    *out << c.name;
}

void KeepTime(const fs::path& file, const std::function<void()>& change) {
    const auto time = fs::last_write_time(file);
    change();
    fs::last_write_time(file, time);
}

const WrittenCase kCases[] = {
    {"Untouched", [](const fs::path&) {}, win::WrittenFileDeletion::Deleted, false},
    {"RewrittenWithOtherBytes", [](const fs::path& file) { TempRoot::writeFile(file, "XYZ"); },
     win::WrittenFileDeletion::Changed, true},
    {"GrownWithItsTimeKept",
     [](const fs::path& file) { KeepTime(file, [&] { TempRoot::writeFile(file, "abcd"); }); },
     win::WrittenFileDeletion::Changed, true},
    {"TouchedOnly",
     [](const fs::path& file) {
         fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
     },
     win::WrittenFileDeletion::Changed, true},
    // A copy with the same bytes and times, as a removal puts a kept file
    // back: the same file to the stamp, although another inode.
    {"CopiedBackWithItsTimes",
     [](const fs::path& file) {
         const fs::path copy = file.string() + ".copy";
         fs::copy_file(file, copy);
         fs::last_write_time(copy, fs::last_write_time(file));
         fs::rename(copy, file);
     },
     win::WrittenFileDeletion::Deleted, false},
    {"Gone", [](const fs::path& file) { fs::remove(file); }, win::WrittenFileDeletion::Failed,
     false},
    {"ReadOnly",
     [](const fs::path& file) {
         fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
     },
     win::WrittenFileDeletion::Failed, true},
    // A folder of that name is never deleted as a file.
    {"ReplacedByAFolder",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     },
     win::WrittenFileDeletion::Failed, true},
};

class WrittenFileDeletionTest : public RootTest,
                                public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(WrittenFileDeletionTest, DeletesOnlyTheFileAsWritten) {
    const fs::path file = root.driveC() / "app/data.bin";
    TempRoot::writeFile(file, "abc");
    const auto stamp = win::GetEntryStampA(R"(C:\APP\DATA.BIN)");
    ASSERT_TRUE(stamp.has_value());
    GetParam().since(file);

    EXPECT_EQ(win::DeleteWrittenFileA(R"(C:\APP\DATA.BIN)", *stamp), GetParam().expected);
    EXPECT_EQ(fs::exists(fs::symlink_status(file)), GetParam().leftInPlace);
}

INSTANTIATE_TEST_SUITE_P(Stamps, WrittenFileDeletionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
