// The root: where it is, what a new one holds, and the drives file.

#include "platform/drives.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Joins the letters in the order of the list, so one comparison checks which drives exist, their
// order and that none is listed twice.
std::string Letters(const std::vector<win::Drive>& drives) {
    std::string letters;
    for (const win::Drive& drive : drives)
        letters += drive.letter;
    return letters;
}

// The result refers into the caller's vector and is good only as long as that lives. A missing
// letter throws, which fails the test at once instead of comparing against a drive that is not
// there.
const win::Drive& DriveOf(const std::vector<win::Drive>& drives, char letter) {
    for (const win::Drive& drive : drives)
        if (drive.letter == letter)
            return drive;
    throw std::runtime_error(std::string("no drive ") + letter);
}

// Puts an environment variable back as it was when the guard goes.
class SavedVariable {
  public:
    // The value is copied because a later setenv may invalidate the pointer that getenv returns.
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    // Unset and empty are kept apart: without a stored value the variable is removed again, while
    // an empty one comes back as empty.
    ~SavedVariable() { value_ ? setenv(name_, value_->c_str(), 1) : unsetenv(name_); }
    // A copy would put the variable back a second time, at the end of its own life.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

  private:
    // Kept as a pointer, not copied, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> value_;
};

} // namespace

using RootLayout = RootTest;

TEST_F(RootLayout, NewRootHoldsDefaultDrivesAndWindowsFolders) {
    EXPECT_EQ(win::RootDirectory(), root.path());
    // The file holds C's folder relative to the root, while GetDrives hands out the full host
    // path, as checked below.
    EXPECT_EQ(TempRoot::readFile(root.path() / "drives"), "C=drive_c\r\nZ=/\r\n");
    for (const char* folder : {"WINDOWS", "WINDOWS/system", "WINDOWS/Start Menu/Programs"})
        EXPECT_TRUE(fs::is_directory(root.driveC() / folder)) << folder;

    const auto drives = win::GetDrives();
    EXPECT_EQ(Letters(drives), "CZ");
    EXPECT_EQ(DriveOf(drives, 'C').host, root.driveC());
    EXPECT_EQ(DriveOf(drives, 'Z').host, fs::path("/"));
}

// A root that exists is used as it is: folders removed by hand are not made
// again behind the user's back.
TEST_F(RootLayout, ExistingRootIsNotLaidOutAgain) {
    fs::remove_all(root.driveC() / "WINDOWS" / "Start Menu");
    // The results do not matter here: each call is a chance for the missing folder to be made
    // again.
    win::RootDirectory();
    win::GetDrives();
    EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS" / "Start Menu"));
}

// A plain TEST, not a RootTest, because the root must come from the variables set here. The
// process id in the folder name keeps test processes running side by side apart.
TEST(RootLocation, FollowsEnvironment) {
    const SavedVariable savedRoot("VANTOREL_ROOT"), savedData("XDG_DATA_HOME"), savedHome("HOME");
    const fs::path base =
        fs::temp_directory_path() / ("vantorel-location-" + std::to_string(getpid()));
    struct Case {
        const char* root;
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    // The table below holds bare pointers into these strings, so they must be named variables that
    // outlive it.
    const std::string baseText = base.string();
    const std::string dataText = (base / "data").string();
    const std::string homeText = (base / "home").string();
    // The rows go down the order of precedence: VANTOREL_ROOT is taken as it is, then
    // XDG_DATA_HOME and last HOME, each with folders added below it.
    const Case cases[] = {
        {baseText.c_str(), dataText.c_str(), homeText.c_str(), base},
        {nullptr, dataText.c_str(), homeText.c_str(), base / "data" / "vantorel"},
        {nullptr, nullptr, homeText.c_str(), base / "home" / ".local" / "share" / "vantorel"},
        // A relative XDG_DATA_HOME is not a valid setting and is passed over.
        {nullptr, "relative", homeText.c_str(), base / "home" / ".local" / "share" / "vantorel"},
    };
    // One process asks for every location in turn, so an answer remembered from the first row
    // would fail the second. The last two rows expect the same folder, so the fourth finds its
    // root already laid out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        c.root ? setenv("VANTOREL_ROOT", c.root, 1) : unsetenv("VANTOREL_ROOT");
        c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(win::RootDirectory(), c.expected);
        EXPECT_TRUE(fs::is_regular_file(c.expected / "drives"));
        EXPECT_TRUE(fs::is_directory(c.expected / "drive_c" / "WINDOWS" / "system"));
    }
    // All expected roots lie in base, so one removal clears them. The error code form keeps a
    // failed cleanup from throwing.
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

using DrivesFile = RootTest;

TEST_F(DrivesFile, ReadsLettersOfAnyCaseAndIgnoresOtherLines) {
    fs::create_directories(root.path() / "media");
    // The lines end in CR LF, a lone LF, a lone CR and, for the last, nothing; each still counts
    // as a line. Passed over are the line without '=', the one without a letter, F with no folder,
    // the two-letter GG and the digit 1. That leaves c, d, E and z, reported in upper case as
    // "CDEZ".
    TempRoot::writeFile(root.path() / "drives", "c=drive_c\r\n"
                                                "not a drive\n"
                                                "d=media/\r"
                                                "E=/opt/elsewhere\n"
                                                "=nothing\r\n"
                                                "F=\r\n"
                                                "GG=/x\r\n"
                                                "1=/y\r\n"
                                                "z=/");
    const auto drives = win::GetDrives();
    EXPECT_EQ(Letters(drives), "CDEZ");
    EXPECT_EQ(DriveOf(drives, 'C').host, root.driveC());
    // The slash at the end of "media/" must be gone, since fs::path compares "media/" and "media"
    // as different.
    EXPECT_EQ(DriveOf(drives, 'D').host, root.path() / "media");
    // The test never creates this folder: a drive is listed from its line alone.
    EXPECT_EQ(DriveOf(drives, 'E').host, fs::path("/opt/elsewhere"));
    EXPECT_EQ(DriveOf(drives, 'Z').host, fs::path("/"));
}

TEST_F(DrivesFile, DriveAddedByHandIsSeenAtOnce) {
    // This first read matters: it gives GetDrives a list that it could wrongly hand out again
    // after the file changes.
    ASSERT_EQ(Letters(win::GetDrives()), "CZ");
    fs::create_directories(root.path() / "d_host");
    root.mapDrive('D', root.path() / "d_host");
    const auto drives = win::GetDrives();
    EXPECT_EQ(Letters(drives), "CDZ");
    EXPECT_EQ(DriveOf(drives, 'D').host, root.path() / "d_host");
}

TEST_F(DrivesFile, NewRootMeansNewDrives) {
    root.mapDrive('D', "/srv");
    ASSERT_EQ(Letters(win::GetDrives()), "CDZ");
    // From its construction on, this second root is the current one, although the fixture's root
    // still exists. D belongs to the first root's drives file and must not carry over.
    TempRoot other;
    EXPECT_EQ(Letters(win::GetDrives()), "CZ");
    // The temporary vector lives to the end of the whole statement, so the reference from DriveOf
    // is still good when compared.
    EXPECT_EQ(DriveOf(win::GetDrives(), 'C').host, other.driveC());
}
