// The command interpreter running small batch files in-process on a
// temporary root.

#include "platform/command/batch_interpreter.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs batch scripts and single command lines through command::BatchInterpreter and checks both
// the text it writes and the files left on disk. The table cases go through RunBatchFile on a
// script saved in drive C; the DeleteTree tests send one line at a time through Run, and FindLabel
// is called directly. Tests set up and inspect files by host path under the fixture's root, while
// the commands name the same files by drive letter, so the mapping between the two is exercised as
// well. Every run has its own interpreter and output stream.
struct ScriptCase {
    const char* name;
    std::vector<std::string> made; // under drive C; a trailing '/' makes a folder
    std::string script;            // saved as c:\test.bat
    std::vector<std::string> gone;
    std::vector<std::string> kept;
    std::string output;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ScriptCase; a
// failing case is then shown by name instead of as raw bytes.
void PrintTo(const ScriptCase& script, std::ostream* out) {
    *out << script.name;
}

// Scripts end their lines with CR LF, while the expected output has a bare LF. In the echo case
// the first cls is shown behind the prompt, the @ hides its own line, and the last cls runs with
// echo already off, so a single line comes out. In the missing-file case three del commands fail
// but only the first is heard: >nul works with or without a blank before it and in either case.
const ScriptCase kScripts[] = {
    {"DeletesOneFile",
     {"a.txt", "b.txt"},
     "@echo off\r\ndel c:\\a.txt\r\n",
     {"a.txt"},
     {"b.txt", "test.bat"},
     ""},
    {"DeleteOfAMissingFileSaysSoUnlessDiscarded",
     {},
     "@echo off\r\ndel c:\\none.txt\r\ndel c:\\none.txt >nul\r\ndel c:\\none.txt>NUL\r\n",
     {},
     {},
     "File not found\n"},
    {"IfExistGoesToTheLabelWithoutRegardToCase",
     {"flag.txt"},
     "@echo off\r\nif exist c:\\flag.txt goto Yes\r\necho no\r\n:yes\r\necho yes\r\n"
     "if exist c:\\missing.txt goto YES\r\nif not exist c:\\missing.txt echo absent\r\n",
     {},
     {"flag.txt"},
     "yes\nabsent\n"},
    {"RdRemovesOnlyAnEmptyFolder",
     {"empty/", "full/x.txt"},
     "@echo off\r\nrd c:\\empty\r\nrd c:\\full >nul\r\n",
     {"empty"},
     {"full/x.txt"},
     ""},
    {"UnknownCommandIsReportedAndTheScriptGoesOn",
     {},
     "@echo off\r\nfrobnicate c:\\x\r\necho after\r\n",
     {},
     {},
     "Bad command or file name\nafter\n"},
    {"QuotedPathsHoldBlanks",
     {"my dir/a b.txt", "my dir/sub/c.txt"},
     "@echo off\r\ndel \"c:\\my dir\\a b.txt\"\r\ndeltree /y \"c:\\my dir\\sub\" >nul\r\n"
     "if exist \"c:\\my dir\\a b.txt\" echo still there\r\n",
     {"my dir/a b.txt", "my dir/sub"},
     {"my dir"},
     ""},
    {"ScriptThatDeletesItselfStops",
     {},
     "@echo off\r\ndel c:\\test.bat\r\necho never\r\n",
     {"test.bat"},
     {},
     ""},
    {"EchoOnShowsEachLineWithThePrompt", {}, "cls\r\n@echo off\r\ncls\r\n", {}, {}, "C:\\>cls\n"},
    {"MissingLabelEndsTheScript",
     {},
     "@echo off\r\ngoto nowhere\r\necho never\r\n",
     {},
     {},
     "Label not found\n"},
};

// The parameter comes in through WithParamInterface because RootTest already brings the GoogleTest
// base class; TestWithParam would add a second one.
class Scripts : public RootTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, RunOnTheDrives) {
    const ScriptCase& script = GetParam();
    for (const std::string& made : script.made) {
        // Only folders that must start empty need their own entry. A file such as full/x.txt is
        // listed without its folder, so the table relies on writeFile to make the parents.
        if (made.ends_with('/'))
            fs::create_directories(root.driveC() / made);
        else
            TempRoot::writeFile(root.driveC() / made, "x");
    }
    TempRoot::writeFile(root.driveC() / "test.bat", script.script);
    // This changes the directory of the whole process, not just of the interpreter. The root of
    // drive C matches the C:\> prompt that the echo case expects.
    fs::current_path(root.driveC());

    std::ostringstream output;
    command::BatchInterpreter(output).RunBatchFile("c:\\test.bat");

    for (const std::string& gone : script.gone)
        EXPECT_FALSE(fs::exists(root.driveC() / gone)) << gone;
    for (const std::string& kept : script.kept)
        EXPECT_TRUE(fs::exists(root.driveC() / kept)) << kept;
    // The whole output is compared, so a case that expects "" also fails on a stray message, such
    // as one that >nul should have swallowed.
    EXPECT_EQ(output.str(), script.output);
}

// The last part of each test name is the case's name, which must therefore be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Interpreter, Scripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

class DeleteTree : public RootTest {
  protected:
    // A new interpreter for each call means no echo setting or other interpreter state passes from
    // one line to the next; only the files on disk do.
    std::string Run(const std::string& line) {
        std::ostringstream output;
        command::BatchInterpreter(output).RunCommandLine(line);
        return output.str();
    }
};

TEST_F(DeleteTree, RemovesEverythingButNeverFollowsALinkOutOfTheTree) {
    // This lies in the temporary root but beside drive C, so only a walk that follows one of the
    // links below could reach it.
    const fs::path outside = root.path() / "outside";
    TempRoot::writeFile(outside / "keep.txt", "keep");
    const fs::path tree = root.driveC() / "tree";
    TempRoot::writeFile(tree / "a.txt", "a");
    TempRoot::writeFile(tree / "sub" / "deeper" / "b.txt", "b");
    TempRoot::writeFile(tree / "sub" / "readonly.txt", "r");
    // A file without write permission inside the tree must not stop the deletion.
    fs::permissions(tree / "sub" / "readonly.txt", fs::perms::owner_write,
                    fs::perm_options::remove);
    fs::create_directory_symlink(outside, tree / "sub" / "link");
    fs::create_symlink(outside / "keep.txt", tree / "file-link");

    // The folder was made as tree; the upper-case spelling must find it all the same.
    Run("deltree /y c:\\TREE");

    // symlink_status doesn't follow links, so even a dangling link left under this name would
    // count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(TempRoot::readFile(outside / "keep.txt"), "keep");
}

// A running program's file is in use: deltree leaves it and the folders on
// its way, and deletes everything else; once the program has ended it goes.
TEST_F(DeleteTree, LeavesARunningProgramAndDeletesTheRest) {
    const fs::path tree = root.driveC() / "tree";
    fs::create_directories(tree / "bin");
    // It has to be a real executable, since RunningProgram starts this very copy.
    fs::copy_file("/bin/sleep", tree / "bin" / "prog.exe");
    TempRoot::writeFile(tree / "bin" / "beside.txt", "b");
    TempRoot::writeFile(tree / "after" / "c.txt", "c");
    TempRoot::writeFile(tree / "a.txt", "a");
    // The same program under another .exe name, but not running: it must go, which shows that
    // being in use protects a file, not its content or extension.
    fs::copy_file("/bin/sleep", tree / "idle.exe");
    RunningProgram running(tree / "bin" / "prog.exe");
    // Without a running program deltree would rightly delete everything and the checks below would
    // mislead, so the test ends here.
    ASSERT_TRUE(running.started());

    // The refusal is the only output; the "Deleting" line of a full success doesn't appear.
    EXPECT_EQ(Run("deltree /y c:\\tree"), "Access denied\n");

    EXPECT_TRUE(fs::exists(tree / "bin" / "prog.exe"));
    EXPECT_FALSE(fs::exists(tree / "bin" / "beside.txt"));
    EXPECT_FALSE(fs::exists(tree / "after"));
    EXPECT_FALSE(fs::exists(tree / "a.txt"));
    EXPECT_FALSE(fs::exists(tree / "idle.exe"));

    // The program must have ended before the second run, which expects nothing to hold the tree
    // any more.
    running.stop();
    EXPECT_EQ(Run("deltree /y c:\\tree"), "Deleting c:\\tree...\n");
    EXPECT_FALSE(fs::exists(tree));
}

TEST_F(DeleteTree, NeedsY) {
    TempRoot::writeFile(root.driveC() / "stay" / "a.txt", "a");

    EXPECT_EQ(Run("deltree c:\\stay"), "Deltree needs /Y here\n");
    EXPECT_TRUE(fs::exists(root.driveC() / "stay" / "a.txt"));
}

// A drive's folder, reached by any path, and every folder that holds one.
TEST_F(DeleteTree, RefusesAnythingThatHoldsADrive) {
    // Drive Z shows the host's whole file system, so a host path /tmp/r becomes Z:\tmp\r.
    std::string rootOnZ = "Z:";
    for (const char c : root.path().string())
        rootOnZ += c == '/' ? '\\' : c;
    TempRoot::writeFile(root.driveC() / "stay" / "a.txt", "a");
    TempRoot::writeFile(root.path() / "beside.txt", "b");
    fs::create_directory_symlink(root.path(), root.driveC() / "up");
    // The spellings differ on purpose: a .. that climbs back to the drive, other letter case, a
    // trailing backslash, and folders above the drive.
    const std::string targets[] = {
        "c:\\",
        "c:\\stay\\..",
        rootOnZ + "\\drive_c",
        rootOnZ + "\\DRIVE_C\\",
        rootOnZ,
        "z:\\",
        "c:\\up\\drive_c", // through a linked folder on the way
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // The target comes back exactly as typed. In "c:\" the backslash stands right before the
        // closing quote and must not be taken as escaping it.
        EXPECT_EQ(Run("deltree /y \"" + target + "\""),
                  "Cannot delete a drive or a folder that holds one: " + target + "\n");
        // Checked after each target, so that the trace names the one that did the damage.
        EXPECT_TRUE(fs::exists(root.driveC() / "stay" / "a.txt"));
        EXPECT_TRUE(fs::exists(root.path() / "beside.txt"));
    }
    // The link itself holds no drive: it goes, and what it points to stays.
    EXPECT_EQ(Run("deltree /y c:\\up"), "Deleting c:\\up...\n");
    // exists alone would follow the link and find the root; the status of the link itself is what
    // counts.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.driveC() / "up")));
    // An ordinary folder next to them is still deleted.
    EXPECT_EQ(Run("deltree /y c:\\stay"), "Deleting c:\\stay...\n");
    EXPECT_FALSE(fs::exists(root.driveC() / "stay"));
    EXPECT_TRUE(fs::exists(root.driveC() / "WINDOWS"));
}

// The folders the stand-in keeps, reached by any path: the Windows
// directory and its system folder, the Start Menu up to its Programs
// folder, and the root's own data (files and folders beside the drives).
TEST_F(DeleteTree, RefusesTheFoldersTheStandInKeeps) {
    std::string rootOnZ = "Z:";
    for (const char c : root.path().string())
        rootOnZ += c == '/' ? '\\' : c;
    TempRoot::writeFile(root.path() / "dde" / "PROGMAN.lock", "1\n");
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "games.ini", "catalogue");
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "system" / "a.dll", "a");
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "G" / "i.lnk", "l");
    const std::string windows = "the Windows directory or its system folder";
    const std::string startMenu = "the Start Menu's Programs folder or a folder that holds it";
    const std::string data = "the stand-in's own data in its root";
    // Each target is paired with the reason its refusal must give. For example,
    // c:\windows\system\..\start menu resolves to the Start Menu, so it gets that reason and not
    // the system folder's, and a single file within dde is covered just like the folder.
    const std::pair<std::string, std::string> targets[] = {
        {"c:\\windows", windows},
        {"C:\\WINDOWS\\SYSTEM\\", windows},
        {"c:\\windows\\system\\..\\start menu", startMenu},
        {"c:\\windows\\Start Menu\\Programs", startMenu},
        {rootOnZ + "\\drive_c\\Windows", windows},
        {rootOnZ + "\\dde", data},
        {rootOnZ + "\\DDE\\progman.lock", data},
        {rootOnZ + "\\drives", data},
    };
    for (const auto& [target, reason] : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run("deltree /y \"" + target + "\""),
                  "Cannot delete " + reason + ": " + target + "\n");
        // rd must refuse with the same words, even for the lock file, which is no folder at all.
        EXPECT_EQ(Run("rd \"" + target + "\""), "Cannot delete " + reason + ": " + target + "\n");
    }
    EXPECT_TRUE(fs::exists(root.path() / "dde" / "PROGMAN.lock"));
    EXPECT_TRUE(fs::exists(root.path() / "drives"));
    EXPECT_TRUE(fs::exists(root.driveC() / "WINDOWS" / "games.ini"));
    EXPECT_TRUE(fs::exists(root.driveC() / "WINDOWS" / "system" / "a.dll"));
    EXPECT_TRUE(fs::exists(root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "G" / "i.lnk"));
    // A group inside Programs is an ordinary folder.
    EXPECT_EQ(Run("deltree /y \"c:\\windows\\Start Menu\\Programs\\G\""),
              "Deleting c:\\windows\\Start Menu\\Programs\\G...\n");
}

// An empty system folder is still the system's: rd leaves it.
TEST_F(DeleteTree, RdLeavesAnEmptySystemFolder) {
    fs::create_directories(root.driveC() / "WINDOWS" / "system");
    // Whatever the folder holds is removed first, so being non-empty can't be the reason why rd
    // leaves it.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(root.driveC() / "WINDOWS" / "system"))
        fs::remove_all(entry.path());
    EXPECT_EQ(Run("rd c:\\windows\\system"),
              "Cannot delete the Windows directory or its system folder: c:\\windows\\system\n");
    EXPECT_TRUE(fs::is_directory(root.driveC() / "WINDOWS" / "system"));
}

TEST(FindLabel, SearchesForwardThenFromTheTop) {
    const std::vector<std::string> lines = {":top", "goto x", ":x", "echo", ":X", "goto x"};
    EXPECT_EQ(command::FindLabel(lines, "x", 1), 2u);
    EXPECT_EQ(command::FindLabel(lines, "x", 3), 4u);
    EXPECT_EQ(command::FindLabel(lines, "x", 5), 2u);
    EXPECT_EQ(command::FindLabel(lines, "TOP", 0), 0u);
    EXPECT_EQ(command::FindLabel(lines, "none", 0), std::nullopt);
}

} // namespace
