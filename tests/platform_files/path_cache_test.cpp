// Windows paths resolve to what a fresh look at every folder on the way
// gives, also after another process has changed a folder on the way, the
// drive's folder, the root or the drives file, however soon after the last
// lookup: by renames, exchanges of two names, links pointed elsewhere and
// file systems mounted on a folder.

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/host_names_internal.h"
#include "tests/platform_files/fresh_look.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Lookup {
    const char* below;    // below C:\, Windows spelling
    const char* expected; // host path below drive C
    bool throughLink;     // a folder on the way is a symbolic link
};

enum class Needs { Nothing, Mounts };

// The shell commands run in drive C's folder; $EXCHANGE names a program
// that swaps two names in one step.
struct CacheCase {
    const char* name;
    const char* setUp;
    std::vector<Lookup> before;
    const char* otherProcess;
    std::vector<Lookup> after;
    Needs needs = Needs::Nothing;
    const char* cleanUp = "true";
};

const CacheCase kCacheCases[] = {
    {"FolderOnTheWayRenamedAndMadeAgain",
     "mkdir -p case/sub && touch case/sub/file.txt",
     {{"CASE\\SUB\\FILE.TXT", "case/sub/file.txt", false}},
     "mv case/sub case/old && mkdir case/Sub && touch case/Sub/File.txt",
     {{"CASE\\SUB\\FILE.TXT", "case/Sub/File.txt", false},
      {"case\\OLD\\file.txt", "case/old/file.txt", false}}},
    {"FolderReplacedByLink",
     "mkdir -p case/sub elsewhere && touch case/sub/a.txt elsewhere/B.txt",
     {{"case\\sub\\A.TXT", "case/sub/a.txt", false}},
     "rm -r case/sub && ln -s ../elsewhere case/sub",
     {{"case\\SUB\\b.txt", "case/sub/B.txt", true}, {"case\\sub\\a.txt", "case/sub/a.txt", true}}},
    {"LinkReplacedByFolder",
     "mkdir -p case elsewhere && touch elsewhere/B.txt && ln -s ../elsewhere case/sub",
     {{"case\\sub\\b.txt", "case/sub/B.txt", true}},
     "rm case/sub && mkdir case/sub && touch case/sub/b.TXT",
     {{"case\\sub\\b.txt", "case/sub/b.TXT", false}}},
    {"FolderBehindALinkReplaced",
     "mkdir target && touch target/x.txt && ln -s target link",
     {{"LINK\\X.TXT", "link/x.txt", true}},
     "mv target target.old && mkdir target && touch target/Y.txt",
     {{"LINK\\y.txt", "link/Y.txt", true}, {"LINK\\X.TXT", "link/X.TXT", true}}},
    {"ExactSpellingMadeBesideAnother",
     "mkdir Dir && touch Dir/f.txt",
     {{"DIR\\F.TXT", "Dir/f.txt", false}, {"dir\\f.txt", "Dir/f.txt", false}},
     "mkdir DIR && touch DIR/F.txt",
     {{"DIR\\F.TXT", "DIR/F.txt", false},
      {"Dir\\F.TXT", "Dir/f.txt", false},
      {"dir\\f.txt", "DIR/F.txt", false}}},
    {"FolderOnTheWayDeleted",
     "mkdir -p a/b && touch a/b/c.txt",
     {{"A\\B\\C.TXT", "a/b/c.txt", false}},
     "rm -r a",
     {{"A\\B\\C.TXT", "A/B/C.TXT", false}}},
    {"DriveFolderMovedAndMadeAgain",
     "mkdir a && touch a/one.txt",
     {{"A\\ONE.TXT", "a/one.txt", false}},
     "cd .. && mv drive_c drive_c.old && mkdir -p drive_c/A && touch drive_c/A/Two.txt",
     {{"a\\two.txt", "A/Two.txt", false}, {"a\\one.txt", "A/one.txt", false}}},
    {"RootMovedAndMadeAgain",
     "mkdir a && touch a/one.txt",
     {{"A\\ONE.TXT", "a/one.txt", false}},
     "cd ../.. && root=$(basename \"$VANTOREL_ROOT\") && mv \"$root\" \"$root.old\" && "
     "mkdir -p \"$root/drive_c/A\" && touch \"$root/drive_c/A/One.TXT\" && "
     "cp \"$root.old/drives\" \"$root/\" && mv \"$root.old\" \"$root/old\"",
     {{"a\\one.txt", "A/One.TXT", false}}},
    // An exchange is reported as two moves, each name moved away and in:
    // the same reports as two renames, after which one name would be gone.
    {"ExactSpellingsExchanged",
     "touch readme.txt README.TXT && mkdir sub",
     {{"readme.txt", "readme.txt", false},
      {"README.TXT", "README.TXT", false},
      {"Readme.txt", "README.TXT", false},
      {"SUB\\NOSUCH", "sub/NOSUCH", false}},
     "$EXCHANGE README.TXT readme.txt",
     {{"readme.txt", "readme.txt", false},
      {"README.TXT", "README.TXT", false},
      {"Readme.txt", "README.TXT", false}}},
    {"FolderAndFileExchanged",
     "mkdir -p ex/Sub && touch ex/Sub/in.txt ex/file",
     {{"EX\\SUB\\IN.TXT", "ex/Sub/in.txt", false}, {"EX\\FILE\\IN.TXT", "ex/file/IN.TXT", false}},
     "$EXCHANGE ex/Sub ex/file",
     {{"EX\\SUB\\IN.TXT", "ex/Sub/IN.TXT", false},
      {"EX\\FILE\\IN.TXT", "ex/file/in.txt", false},
      {"ex\\sub", "ex/Sub", false}}},
    {"LinkAndFolderExchanged",
     "mkdir -p dir/One other && touch dir/One/x.txt other/Y.TXT && ln -s ../other dir/two",
     {{"DIR\\ONE\\X.TXT", "dir/One/x.txt", false}, {"DIR\\TWO\\y.txt", "dir/two/Y.TXT", true}},
     "$EXCHANGE dir/One dir/two",
     {{"DIR\\ONE\\Y.TXT", "dir/One/Y.TXT", true}, {"DIR\\TWO\\X.TXT", "dir/two/x.txt", false}}},
    {"DriveReachedThroughALinkPointedElsewhere",
     "cd .. && mkdir -p c2/A && touch c2/A/Two.txt drive_c/one.txt && mv drive_c c1 && "
     "ln -s c1 drive_c",
     {{"ONE.TXT", "one.txt", false}, {"A\\TWO.TXT", "A/TWO.TXT", false}},
     "cd .. && ln -s c2 new && mv -T new drive_c",
     {{"A\\TWO.TXT", "A/Two.txt", false}, {"ONE.TXT", "ONE.TXT", false}}},
    {"FileSystemMountedOnAFolder",
     "mkdir cdrom && touch cdrom/old.txt",
     {{"CDROM\\OLD.TXT", "cdrom/old.txt", false}, {"cdrom\\new.txt", "cdrom/new.txt", false}},
     "mount -t tmpfs vantorel-test cdrom && touch cdrom/New.TXT",
     {{"cdrom\\new.txt", "cdrom/New.TXT", false}, {"CDROM\\OLD.TXT", "cdrom/OLD.TXT", false}},
     Needs::Mounts,
     "umount cdrom"},
    {"FileSystemMountedOnTheDrive",
     "mkdir A && touch A/one.txt",
     {{"a\\ONE.TXT", "A/one.txt", false}, {"a\\two.txt", "A/two.txt", false}},
     "cd .. && mount -t tmpfs vantorel-test drive_c && mkdir drive_c/a && "
     "touch drive_c/a/Two.txt",
     {{"a\\two.txt", "a/Two.txt", false}, {"a\\ONE.TXT", "a/ONE.TXT", false}},
     Needs::Mounts,
     "cd .. && umount drive_c"},
    {"FileSystemTakenAwayFromAFolder",
     "mkdir cdrom && touch cdrom/under.txt && mount -t tmpfs vantorel-test cdrom && "
     "touch cdrom/Over.txt",
     {{"CDROM\\OVER.TXT", "cdrom/Over.txt", false}, {"cdrom\\UNDER.TXT", "cdrom/UNDER.TXT", false}},
     "umount cdrom",
     {{"CDROM\\UNDER.TXT", "cdrom/under.txt", false}, {"cdrom\\over.txt", "cdrom/over.txt", false}},
     Needs::Mounts},
};

void PrintTo(const CacheCase& c, std::ostream* out) {
    *out << c.name;
}

class PathCacheTest : public RootTest, public ::testing::WithParamInterface<CacheCase> {
  protected:
    void Run(const char* command) const {
        const std::string line = "cd '" + root.driveC().string() + "' && EXCHANGE='" +
                                 EXCHANGE_NAMES + "' && " + command;
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }

    // Expected names are below the folder drive C's path leads to now.
    void ExpectLookups(const std::vector<Lookup>& lookups) const {
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.below);
            const std::string path = std::string("C:\\") + lookup.below;
            const auto host = win::ToHostPath(path);
            ASSERT_TRUE(host);
            const FreshLook fresh = LookFreshly(root.driveC(), lookup.below);
            EXPECT_EQ(*host, fs::canonical(root.driveC()) / lookup.expected);
            EXPECT_EQ(*host, fresh.host);
            EXPECT_EQ(win::PassesThroughSymbolicLink(path), lookup.throughLink);
            EXPECT_EQ(win::PassesThroughSymbolicLink(path), fresh.throughLink);
        }
    }
};

TEST_P(PathCacheTest, AgreesWithAFreshLook) {
    const CacheCase& c = GetParam();
    std::string reason;
    if (c.needs == Needs::Mounts && !MountsPossible(reason))
        GTEST_SKIP() << reason;
    Run(c.setUp);
    ExpectLookups(c.before);
    Run(c.otherProcess);
    ExpectLookups(c.after);
    Run(c.cleanUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathCacheTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two spellings of one name swapped in one step by another process: a
// delete of one spelling deletes that name, never the other one beside it.
TEST_F(RootTest, DeleteAfterAnExchangeDeletesTheNameMeant) {
    TempRoot::writeFile(root.driveC() / "readme.txt", "installed");
    TempRoot::writeFile(root.driveC() / "README.TXT", "the user's");
    EXPECT_EQ(win::ToHostPath("C:\\NOSUCH.TXT"), root.driveC() / "NOSUCH.TXT"); // C indexed
    const std::string exchange = std::string(EXCHANGE_NAMES) + " '" +
                                 (root.driveC() / "README.TXT").string() + "' '" +
                                 (root.driveC() / "readme.txt").string() + "'";
    ASSERT_EQ(std::system(exchange.c_str()), 0);
    EXPECT_TRUE(win::DeleteFileA("C:\\readme.txt"));
    EXPECT_FALSE(fs::exists(root.driveC() / "readme.txt"));
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "README.TXT"), "installed");
}

std::string Letters() {
    std::string letters;
    for (const win::Drive& drive : win::GetDrives())
        letters += drive.letter;
    return letters;
}

// The drives file changed by another process right after it was read, in
// the same second and to the same size, in place or by a rename: the next
// look sees the change.
TEST_F(RootTest, DrivesFileChangedByAnotherProcessIsSeenAtOnce) {
    const std::string drives = "'" + (root.path() / "drives").string() + "'";
    const struct {
        const char* command;
        const char* letters;
    } changes[] = {
        {"printf 'C=drive_c\\r\\nE=/\\r\\n' > ", "CE"}, // same size as before
        {"printf 'C=drive_c\\r\\nF=/\\r\\n' > ", "CF"},
        {"printf 'C=drive_c\\r\\nD=d\\r\\nZ=/\\r\\n' > new && mv new ", "CDZ"},
    };
    EXPECT_EQ(Letters(), "CZ");
    for (const auto& change : changes) {
        const std::string command =
            "cd '" + root.path().string() + "' && " + change.command + drives;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Letters(), change.letters) << command;
    }
}

// A call that finds the root gone lays it out again and looks it up as it is
// then, not as it was when the call began.
TEST_F(RootTest, RootLaidOutAgainDuringALookupIsSeenByIt) {
    EXPECT_EQ(win::ToHostPath("C:\\NOSUCH"), root.driveC() / "NOSUCH"); // C's folder indexed
    fs::remove_all(root.driveC() / "WINDOWS");
    fs::remove(root.path() / "drives");
    EXPECT_EQ(win::GetFileAttributesA("C:\\windows"), win::FILE_ATTRIBUTE_DIRECTORY);
}

// A child process that looks up paths (forked, not started afresh) shares
// the parent's report channel; it must not take the reports the parent
// needs.
TEST_F(RootTest, ForkedChildLeavesTheParentItsReports) {
    fs::create_directories(root.driveC() / "a");
    EXPECT_EQ(win::ToHostPath("C:\\A\\X.TXT"), root.driveC() / "a" / "X.TXT");
    TempRoot::writeFile(root.driveC() / "a" / "x.txt", "");
    const pid_t child = fork();
    if (child == 0) {
        const bool found = win::ToHostPath("C:\\A\\X.TXT") == root.driveC() / "a" / "x.txt";
        _exit(found ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(win::ToHostPath("C:\\A\\X.TXT"), root.driveC() / "a" / "x.txt");
}

} // namespace
