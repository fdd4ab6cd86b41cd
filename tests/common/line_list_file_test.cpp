// The line list's files: round trips, the standard file errors with the path
// as given, and a failed save that leaves the old file whole.

#include "common/line_list.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Saves and loads LineList files on a temporary drive C and compares the raw bytes on disk with
// the lines in memory. SetUp makes C:\WINDOWS the current directory, so bare file names given to
// the list land in the folder that windowsFolder names for the host side. FailureOf turns a raised
// win::Failure into its message, which lets the error cases run as a table.
class LineListFile : public RootTest {
  protected:
    void SetUp() override { ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\WINDOWS")); }
    fs::path windowsFolder() const { return root.driveC() / "WINDOWS"; }

    // The message of the failure that action raises, or "" when none.
    static std::string FailureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const win::Failure& failure) {
            // The text is copied into the returned string before the exception object goes away.
            // Exceptions of other types pass through and fail the test.
            return failure.what();
        }
        return "";
    }
};

TEST_F(LineListFile, RoundTripWritesCrLfAfterEveryLine) {
    const LineList list({"[section]", "", "name=Caf\xE9", "\x80 last"});
    list.saveToFile("c:\\windows\\round.ini");
    EXPECT_EQ(TempRoot::readFile(windowsFolder() / "round.ini"),
              "[section]\r\n\r\nname=Caf\xE9\r\n\x80 last\r\n");
    LineList back({"old"});
    // The bare name must reach the file saved under its full path, and loading replaces the old
    // line instead of adding to it.
    back.loadFromFile("round.ini");
    EXPECT_EQ(back, list);
}

TEST_F(LineListFile, ReadsForeignLineBreaks) {
    // The length 13 is given because the text holds a NUL, where a plain literal would end.
    // Loading stops at that NUL, so junk never becomes a line.
    TempRoot::writeFile(windowsFolder() / "unix.ini", std::string("a\nb\rc\r\nd\0junk", 13));
    LineList list;
    list.loadFromFile("UNIX.INI");
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(LineListFile, EmptyFileAndEmptyList) {
    TempRoot::writeFile(windowsFolder() / "empty.ini", "");
    LineList list({"stale"});
    list.loadFromFile("empty.ini");
    EXPECT_TRUE(list.empty());
    // An empty list still creates the file, with no bytes in it, not even a line break.
    LineList().saveToFile("none.ini");
    EXPECT_EQ(TempRoot::readFile(windowsFolder() / "none.ini"), "");
}

TEST_F(LineListFile, ErrorsNameThePathAsGiven) {
    TempRoot::writeFile(windowsFolder() / "locked.ini", "kept\r\n");
    fs::permissions(windowsFolder() / "locked.ini", fs::perms::owner_write,
                    fs::perm_options::remove);
    LineList list({"unchanged"});
    // The actions only run in the loop below, all on the same list, so a load that changed it
    // before failing would show in the check after the loop.
    struct Case {
        std::function<void()> action;
        const char* message;
    } const cases[] = {
        {[&] { list.loadFromFile("x\\y.ini"); }, "Cannot open file x\\y.ini"},
        {[&] { list.loadFromFile("c:\\windows\\system"); }, "Cannot open file c:\\windows\\system"},
        {[&] { list.loadFromFile("Q:\\a.ini"); }, "Cannot open file Q:\\a.ini"},
        {[&] { list.saveToFile("x\\y.ini"); }, "Cannot create file x\\y.ini"},
        {[&] { list.saveToFile("locked.ini"); }, "Cannot create file locked.ini"},
        {[&] { list.saveToFile("bad|name.ini"); }, "Cannot create file bad|name.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(FailureOf(c.action), c.message);
    }
    EXPECT_EQ(list.lines(), std::vector<std::string>{"unchanged"});
    EXPECT_EQ(TempRoot::readFile(windowsFolder() / "locked.ini"), "kept\r\n");
    // A save into a missing folder fails without creating that folder.
    EXPECT_FALSE(fs::exists(windowsFolder() / "x"));
}

} // namespace
