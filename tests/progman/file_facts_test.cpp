// Facts read from a file are given again only while the file is provably as
// it was read: a settled file is read once, and every kind of change (new
// bytes, another file put in its place, a file that has just been written)
// makes it read again.

#include "platform/progman/file_facts.h"
#include "tests/support/temp_root.h"

#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The facts are the file's bytes; every read is counted.
class FileFactsTest : public RootTest {
  protected:
    std::string Get(progman::FileFactsCache<std::string>& cache) {
        return cache.Get(file, [this](const fs::path& path) {
            ++reads;
            return TempRoot::readFile(path);
        });
    }

    fs::path file = root.path() / "program.exe";
    int reads = 0;
};

// No time to settle: a file is trusted once read.
constexpr std::chrono::nanoseconds kAtOnce{0};

TEST_F(FileFactsTest, ASettledFileIsReadOnce) {
    TempRoot::writeFile(file, "MZ one");
    progman::FileFactsCache<std::string> cache(kAtOnce);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get(cache), "MZ one");
    EXPECT_EQ(reads, 1);
}

struct ChangeCase {
    const char* name;
    void (*change)(const fs::path& file);
    const char* after; // the file's bytes after the change
};

class FileFactsChangeTest : public FileFactsTest,
                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FileFactsChangeTest, AChangedFileIsReadAgain) {
    const ChangeCase& c = GetParam();
    TempRoot::writeFile(file, "MZ one");
    progman::FileFactsCache<std::string> cache(kAtOnce);
    EXPECT_EQ(Get(cache), "MZ one");
    c.change(file);
    EXPECT_EQ(Get(cache), c.after);
    EXPECT_EQ(reads, 2);
    // Known again once read.
    EXPECT_EQ(Get(cache), c.after);
    EXPECT_EQ(reads, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileFactsChangeTest,
    ::testing::Values(ChangeCase{"Rewritten",
                                 [](const fs::path& f) { TempRoot::writeFile(f, "PE longer"); },
                                 "PE longer"},
                      // Another file of the same size and times put in its place.
                      ChangeCase{"Replaced",
                                 [](const fs::path& f) {
                                     const fs::path other = f.parent_path() / "other.exe";
                                     TempRoot::writeFile(other, "NE two");
                                     fs::last_write_time(other, fs::last_write_time(f));
                                     fs::rename(other, f);
                                 },
                                 "NE two"},
                      // Only the modification time moves.
                      ChangeCase{"Touched",
                                 [](const fs::path& f) {
                                     fs::last_write_time(f, fs::last_write_time(f) -
                                                                std::chrono::hours(1));
                                 },
                                 "MZ one"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file written a moment ago may be written again within the same tick of
// the clock, leaving size and times as they were: it is not trusted yet.
TEST_F(FileFactsTest, AFileJustWrittenIsReadEveryTime) {
    TempRoot::writeFile(file, "MZ one");
    progman::FileFactsCache<std::string> cache;
    EXPECT_EQ(Get(cache), "MZ one");
    EXPECT_EQ(Get(cache), "MZ one");
    EXPECT_EQ(reads, 2);
}

TEST_F(FileFactsTest, AMissingFileIsNotRemembered) {
    progman::FileFactsCache<std::string> cache(kAtOnce);
    EXPECT_EQ(Get(cache), "");
    TempRoot::writeFile(file, "MZ one");
    EXPECT_EQ(Get(cache), "MZ one");
    EXPECT_EQ(reads, 2);
}

} // namespace
