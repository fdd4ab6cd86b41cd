// Another process changes a small tree at random, a few changes at a time:
// creates, deletes, new and removed folders, renames, exchanges of two
// names, links made and pointed elsewhere (drive D's own link among them)
// and, where this process may mount, file systems mounted on folders and
// taken away. Between its steps this process looks up paths spelt in mixed
// case, and every answer must be what a fresh look gives at that moment.
// Fixed seeds: a failure names its seed and round and comes back the same.

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "tests/platform_files/fresh_look.h"
#include "tests/support/temp_root.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Few names, several spellings of each: most changes meet a name that
// folds like one already there.
constexpr std::array<const char*, 9> kNames = {
    "a", "A", "b", "readme.txt", "README.TXT", "Readme.Txt", "sub", "SUB", "Sub"};
constexpr int kRounds = 1500;
constexpr int kLookupsPerRound = 4;

// The mount points below folder, deepest last.
std::vector<std::string> MountsBelow(const fs::path& folder) {
    std::ifstream mounts("/proc/self/mounts");
    std::vector<std::string> below;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string source;
        std::string point;
        fields >> source >> point;
        if (point.starts_with(folder.native() + "/"))
            below.push_back(point);
    }
    return below;
}

void UnmountAllBelow(const fs::path& folder) {
    for (auto points = MountsBelow(folder); !points.empty(); points = MountsBelow(folder))
        if (umount2(points.back().c_str(), MNT_DETACH) != 0)
            return;
}

// The other process: one step of changes each time it is told to go.
class Changer {
  public:
    Changer(const fs::path& root, unsigned seed, bool mounts)
        : root_(root), random_(seed), mounts_(mounts) {}

    [[noreturn]] void run(int go, int done) {
        char byte = 0;
        while (read(go, &byte, 1) == 1) {
            for (int n = pick(1, 4); n > 0; --n)
                change();
            if (write(done, &byte, 1) != 1)
                break;
        }
        _exit(0);
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::string anyPath() {
        static constexpr std::array<const char*, 3> kAreas = {"drive_c/t", "d1", "d2"};
        std::string path = (root_ / kAreas[static_cast<std::size_t>(pick(0, 2))]).native();
        for (int depth = pick(1, 3); depth > 0; --depth)
            path += std::string("/") + kNames[static_cast<std::size_t>(pick(0, kNames.size() - 1))];
        return path;
    }

    void change() {
        const std::string path = anyPath();
        switch (pick(0, 10)) {
        case 0:
        case 1:
            close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            break;
        case 2:
            mkdir(path.c_str(), 0755);
            break;
        case 3:
            unlink(path.c_str());
            break;
        case 4:
            rmdir(path.c_str());
            break;
        case 5:
            rename(path.c_str(), anyPath().c_str());
            break;
        case 6:
        case 7:
            renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, anyPath().c_str(), RENAME_EXCHANGE);
            break;
        case 8: { // a link made, or one pointed elsewhere in one step
            const std::string fresh = (root_ / "link.new").native();
            if (symlink(anyPath().c_str(), fresh.c_str()) == 0 &&
                rename(fresh.c_str(), path.c_str()) != 0)
                unlink(fresh.c_str());
            break;
        }
        case 9: { // drive D's link pointed at the other folder
            const std::string fresh = (root_ / "d.new").native();
            if (symlink(pick(0, 1) ? "d1" : "d2", fresh.c_str()) == 0 &&
                rename(fresh.c_str(), (root_ / "d").c_str()) != 0)
                unlink(fresh.c_str());
            break;
        }
        case 10:
            if (!mounts_)
                break;
            if (const auto points = MountsBelow(root_); points.size() < 3 && pick(0, 1))
                mount("vantorel-test", path.c_str(), "tmpfs", 0, nullptr);
            else if (!points.empty())
                umount2(points.back().c_str(), MNT_DETACH);
            break;
        }
    }

    fs::path root_;
    std::mt19937 random_;
    bool mounts_;
};

class PathCacheDifferentialTest : public RootTest, public ::testing::WithParamInterface<unsigned> {
  protected:
    // A path below drive letter's root, each letter's case chosen at random.
    std::string anyBelow() {
        std::string below;
        for (int depth = std::uniform_int_distribution(1, 4)(random_); depth > 0; --depth) {
            if (!below.empty())
                below += '\\';
            for (const char c : std::string_view(kNames[std::uniform_int_distribution<std::size_t>(
                     0, kNames.size() - 1)(random_)]))
                below += std::uniform_int_distribution(0, 1)(random_)
                             ? static_cast<char>(std::toupper(c))
                             : c;
        }
        return below;
    }

    void expectFreshAnswer(char drive, const std::string& below) {
        const std::string path = std::string{drive, ':', '\\'} + below;
        SCOPED_TRACE(path);
        const fs::path driveFolder = drive == 'C' ? root.driveC() : root.path() / "d";
        const FreshLook fresh = LookFreshly(driveFolder, below);
        const auto host = win::ToHostPath(path);
        ASSERT_TRUE(host);
        EXPECT_EQ(*host, fresh.host);
        EXPECT_EQ(win::PassesThroughSymbolicLink(path), fresh.throughLink);
        struct stat info {};
        const bool exists = stat(fresh.host.c_str(), &info) == 0;
        const win::DWORD attributes = win::GetFileAttributesA(path);
        EXPECT_EQ(attributes != win::INVALID_FILE_ATTRIBUTES, exists);
        if (exists && attributes != win::INVALID_FILE_ATTRIBUTES) {
            EXPECT_EQ((attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0, S_ISDIR(info.st_mode));
        }
    }

    std::mt19937 random_{GetParam()};
};

TEST_P(PathCacheDifferentialTest, EveryLookupAgreesWithAFreshLook) {
    std::string whyNoMounts;
    const bool mounts = MountsPossible(whyNoMounts);
    if (!mounts)
        std::printf("changes leave out mounts: %s\n", whyNoMounts.c_str());
    for (const char* folder : {"drive_c/t", "d1", "d2"})
        fs::create_directories(root.path() / folder);
    fs::create_symlink("d1", root.path() / "d");
    root.mapDrive('D', root.path() / "d");

    std::array<int, 2> go{};
    std::array<int, 2> done{};
    ASSERT_EQ(pipe2(go.data(), O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(done.data(), O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(go[1]); // so that the parent's closing it ends the reads
        close(done[0]);
        Changer(root.path(), GetParam() * 7919 + 1, mounts).run(go[0], done[1]);
    }
    close(go[0]);
    close(done[1]);

    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        char byte = 1;
        ASSERT_EQ(write(go[1], &byte, 1), 1);
        ASSERT_EQ(read(done[0], &byte, 1), 1);
        for (int i = 0; i < kLookupsPerRound; ++i) {
            const bool onC = std::uniform_int_distribution(0, 3)(random_) != 0;
            expectFreshAnswer(onC ? 'C' : 'D', (onC ? "t\\" : "") + anyBelow());
        }
    }
    close(go[1]); // the other process ends
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    close(done[0]);
    UnmountAllBelow(root.path());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PathCacheDifferentialTest, ::testing::Values(1u, 2u, 3u));

} // namespace
