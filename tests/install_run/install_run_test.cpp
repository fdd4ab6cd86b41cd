// The install run on real files in a fresh root, with a recording server in
// place of Program Manager.

#include "installer/logic/install_run.h"
#include "installer/logic/uninstall_log.h"
#include "platform/dde.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/install_run/recording_server.h"
#include "tests/install_run/recording_view.h"
#include "tests/install_run/skyline_media.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

using Lines = std::vector<std::string>;

// Expected texts repeat this spelling exactly, lower-case drive letter included, because the log
// and the settings file are compared as text. Paths under the Windows directory come out with a
// capital C instead.
const std::string kDest = "c:\\program files\\Skyline";
const std::string kPrograms = "C:\\WINDOWS\\Start Menu\\Programs\\";

// The log's three program group lines for a Start Menu folder.
Lines GroupLines(const std::string& folder) {
    // The order matters, as the log is compared line by line: the program's link, the
    // uninstaller's link, then the folder itself, marked by a leading plus sign and closed by a
    // backslash. The item titles are fixed, so this serves only scripts titled "Skyline Pinball".
    return {kPrograms + folder + "\\Skyline Pinball.lnk",
            kPrograms + folder + "\\Skyline Pinball Uninstaller.lnk",
            '+' + kPrograms + folder + '\\'};
}

// The title, the walk's lines, the group lines of "Skyline" and the
// directory line.
Lines Log(Lines walked, const std::string& directoryLine) {
    // The title is always the first line, even when the walk logs nothing: Log({}, ":") gives five
    // lines, namely the title, three group lines and ":".
    Lines log{"Skyline Pinball"};
    log.insert(log.end(), walked.begin(), walked.end());
    // The strings belong to the temporary vector, which lives until the loop ends, so moving them
    // out is fine.
    for (std::string& line : GroupLines("Skyline"))
        log.push_back(std::move(line));
    // The directory line stays last. It is a colon followed by the target of the last section
    // header the walk met, so each case passes its own.
    log.push_back(directoryLine);
    return log;
}

// Reads the names from the host folder itself, so the letter case on disk is checked too, and a
// file nobody expected shows up as well.
std::vector<std::string> HostListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order. Sorting by character code puts capitals first, which
    // is why the expected lists have TABLES.DAT before pinball.exe.
    std::sort(names.begin(), names.end());
    return names;
}

// What the view must hold once a run has returned normally. A run whose program group could not be
// made ends in this state too; one that raised a file error does not.
void ExpectFinalState(const RecordingView& view) {
    EXPECT_EQ(view.status, "Click DONE to exit.");
    EXPECT_EQ(view.progress, 100);
    EXPECT_EQ(view.doneVisible, true);
}

} // namespace

// Follows one complete run from the copies through the paints, the group commands and the log to
// the settings file. The server is set up before the run so that it is there to take the
// conversation, and the view is given the destination's host path so that each paint can record
// what the folder held.
TEST_F(SkylineTest, SampleScriptInstallsEverythingItLists) {
    RecordingServer progman;
    RecordingView view(Host(kDest));
    LineList un;
    RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());

    // The files under their mapped names, bytes unchanged.
    EXPECT_EQ(HostListing(Host(kDest)),
              (Lines{"TABLES.DAT", "pinball.exe", "remove.exe", "unin.bak", "unin.ini"}));
    EXPECT_EQ(FileText(kDest + "\\pinball.exe"), MediaBytes("PINBALL.EX_"));
    EXPECT_EQ(FileText(kDest + "\\TABLES.DAT"), MediaBytes("TABLES.DAT"));
    EXPECT_EQ(FileText(kDest + "\\remove.exe"), MediaBytes("remove.exe"));
    // Checked through the host path, which pins the lower-case name on a file system that tells
    // case apart; the next check compares the bytes through the Windows path.
    EXPECT_TRUE(std::filesystem::is_regular_file(root.driveC() / "WINDOWS/system/skysnd.dll"));
    EXPECT_EQ(FileText("C:\\WINDOWS\\system\\skysnd.dll"), MediaBytes("SKYSND.DL_"));

    // Each file line's status and position were painted before its copy
    // began: the folder held only the earlier files at that moment.
    // The uninstall log is there from the start; the folder of the copies'
    // stamps once the walk is over, as the stamps are written a batch at a
    // time.
    const Lines none{"unin.ini"};
    const Lines one{"pinball.exe", "unin.ini"};
    const Lines two{"TABLES.DAT", "pinball.exe", "unin.ini"};
    // Stays the same for three more paints: skysnd.dll goes to the system folder, and the lines of
    // the settings section copy nothing.
    const Lines three{"TABLES.DAT", "pinball.exe", "remove.exe", "unin.ini"};
    const Lines stamped{"TABLES.DAT", "pinball.exe", "remove.exe", "unin.bak", "unin.ini"};
    // The positions match the script line's index over 15, cut to a whole percent: 6/15 gives 40,
    // 7/15 gives 46, 8/15 gives 53, 11/15 gives 73 and 14/15 gives 93. Headers and blank lines get
    // no paint but still count, hence the jump from 53 to 73. The closing ":install" stands right
    // after a settings line with no blank between, so it is painted like a file line.
    EXPECT_EQ(view.paints, (std::vector<RecordingView::Paint>{
                               {"Copying file: PINBALL.EX_", 40, none, false},
                               {"Copying file: TABLES.DAT", 46, one, false},
                               {"Copying file: remove.exe", 53, two, false},
                               {"Copying file: SKYSND.DL_", 73, three, false},
                               {"Copying file: ~\\TABLES.DAT", 93, three, false},
                               {"Copying file: :install", 100, three, false},
                               // The last state before the copies are synced
                               // and before Program Manager is asked.
                               {"Copying file: :install", 100, stamped},
                               {"Generating Icons.", 100, stamped},
                           }));
    ExpectFinalState(view);
    EXPECT_TRUE(view.messages.empty());

    // Stops the test here if the fields were never handed over, since the lines below read through
    // them.
    ASSERT_TRUE(view.groupFields);
    EXPECT_EQ(view.groupFields->Edit1, "Skyline");
    EXPECT_EQ(view.groupFields->Edit2, "Skyline Pinball");
    EXPECT_EQ(view.groupFields->Edit3, "\"c:\\program files\\Skyline\\pinball.exe\"");
    EXPECT_EQ(view.groupFields->Edit4, "Skyline Pinball Uninstaller");
    EXPECT_EQ(view.groupFields->Edit5, "\"c:\\program files\\Skyline\\remove.exe\"");

    const auto conversations = progman.Finish();
    // A fatal check, because the next one indexes the first conversation.
    ASSERT_EQ(conversations.size(), 1u);
    // A conversation is recorded as the name it was opened with, followed by the text sent. All
    // five commands travel in one text, each ended by CR LF, and a zero character closes it. That
    // character is appended to a std::string because one inside a plain literal would end the
    // string early.
    EXPECT_EQ(conversations[0],
              (Lines{"PROGMAN", std::string("[CreateGroup(Skyline)]\r\n"
                                            "[ShowGroup(1)]\r\n"
                                            "[ReplaceItem(Skyline Pinball)]\r\n"
                                            "[AddItem(\"c:\\program files\\Skyline\\pinball.exe\","
                                            "Skyline Pinball)]\r\n"
                                            "[AddItem(\"c:\\program files\\Skyline\\remove.exe\","
                                            "Skyline Pinball Uninstaller)]\r\n") +
                                    '\0'}));

    // Settings lines are logged with "ini" in front and the tilde left as it is. The last one,
    // "ini:install", shows that the closing header is logged as an entry and also takes effect:
    // the directory line names the destination, not "ini".
    EXPECT_EQ(
        FileText(kDest + "\\unin.ini"),
        Text({"Skyline Pinball", "c:\\program files\\Skyline\\pinball.exe",
              "c:\\program files\\Skyline\\TABLES.DAT", "c:\\program files\\Skyline\\remove.exe",
              "C:\\WINDOWS\\system\\skysnd.dll", "ini~\\TABLES.DAT", "ini:install",
              "C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\Skyline Pinball.lnk",
              "C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\Skyline Pinball Uninstaller.lnk",
              "+C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\", ":c:\\program files\\Skyline\\"}));
    // Here, unlike in the log, the tilde is replaced: "~\TABLES.DAT" becomes the destination
    // followed by "\TABLES.DAT". The destination by itself always follows ":run".
    const Lines settings{":run", "c:\\program files\\Skyline",
                         "c:\\program files\\Skyline\\TABLES.DAT"};
    EXPECT_EQ(FileText("C:\\WINDOWS\\skyline.ini"), Text(settings));
    // The log list is reused for the settings file.
    EXPECT_EQ(un.lines(), settings);
}

// Scripts that differ from the sample: what lands where, the log and the
// settings file line for line.
struct EdgeCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    // A header is recognised by its colon even without a blank line before it, but then it also
    // counts as a file line of the section above. In HeaderRightAfterFileLine ":win" is logged as
    // the destination plus "\:win", and TABLES.DAT after it still goes to the Windows directory.
    Lines body; // script lines from 5 on
    // Passed on as typed. With a trailing backslash the log and the settings hold a doubled one,
    // as in "Skyline\\pinball.exe", while the file still lands in the same folder.
    std::string destination = kDest;
    // Lists what the script names, not what was really written: "C:\NEWDIR\remove.exe" is logged
    // although that folder does not exist and is not made.
    Lines log;                                                   // unin.ini
    // In a settings section a line that starts with ">" yields the Windows directory whatever
    // follows the sign: both ">C:\OTHER" and ">" give "C:\WINDOWS". The section also runs on past
    // a blank line, as TwoSettingsSections shows, whereas the log does not list the line after
    // that blank.
    Lines settings;                                              // skyline.ini
    // The two names differ where the media name ends in an underscore: SKYSND.DL_ is installed as
    // skysnd.dll.
    std::vector<std::pair<std::string, std::string>> files = {}; // path, media name
    Lines absent = {};                                           // paths the run must not make
    // Compared exactly, so a case that leaves this empty demands that no message was shown.
    Lines messages = {};
    // False only where the main program was not installed; the run then tells the user and opens
    // no conversation, yet still logs the group lines.
    bool groupSent = true;

    // GoogleTest finds this by argument lookup and prints the case's name in failure output
    // instead of the bytes of the struct.
    friend void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }
};

class EdgeCaseTest : public SkylineTest, public ::testing::WithParamInterface<EdgeCase> {};

// Runs the case's script and compares the log and the settings file in full, so an extra or
// missing line fails as surely as a wrong one. Files are only spot-checked through the two path
// lists.
TEST_P(EdgeCaseTest, InstallsLogsAndWritesSettings) {
    const EdgeCase& c = GetParam();
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(ScriptWithBody(c.body)), kSource, c.destination, un, view, QuickTimings());

    // The path is worked out from the case's own destination, because that may be empty or end in
    // a backslash.
    EXPECT_EQ(FileText(UninstallLogPath(c.destination)), Text(c.log));
    EXPECT_EQ(FileText("C:\\WINDOWS\\skyline.ini"), Text(c.settings));
    for (const auto& [path, media] : c.files)
        EXPECT_EQ(FileText(path), MediaBytes(media)) << path;
    // Asks for attributes rather than for a file, so that a folder made by mistake, such as
    // C:\NEWDIR, is caught too.
    for (const std::string& path : c.absent)
        EXPECT_EQ(win::GetFileAttributesA(path), win::INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_EQ(view.messages, c.messages);
    EXPECT_EQ(progman.Finish().size(), c.groupSent ? 1u : 0u);
    ExpectFinalState(view);
}

// Section names are matched with their case: ":Win" is not ":win" but a literal prefix, so
// SKYSND.DL_ becomes "Winskysnd.dll" in the current directory, D:\SETUP. A literal is joined to
// the name with nothing between, which is why full folders are written with a closing backslash
// and ":" alone leaves just the name. A line "_" maps to an empty name; it is logged as the bare
// folder, and the run goes on to the next line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EdgeCaseTest,
    ::testing::Values(
        EdgeCase{.name = "NoHeader",
                 .body = {"PINBALL.EX_", "TABLES.DAT"},
                 .log = Log({}, ":"),
                 .settings = {":run", kDest},
                 .absent = {kDest + "\\pinball.exe", kDest + "\\TABLES.DAT"},
                 .messages = {"The main program file c:\\program files\\Skyline\\pinball.exe was "
                              "not found. The program group is not created."},
                 .groupSent = false},
        EdgeCase{.name = "HeaderRightAfterFileLine",
                 .body = {":install", "PINBALL.EX_", ":win", "TABLES.DAT"},
                 .log = Log({kDest + "\\pinball.exe", kDest + "\\:win", "C:\\WINDOWS\\TABLES.DAT"},
                            ":C:\\WINDOWS\\"),
                 .settings = {":run", kDest},
                 .files = {{kDest + "\\pinball.exe", "PINBALL.EX_"},
                           {"C:\\WINDOWS\\TABLES.DAT", "TABLES.DAT"}}},
        EdgeCase{.name = "LiteralTargets",
                 .body = {":install", "PINBALL.EX_", "", ":C:\\WINDOWS\\", "TABLES.DAT", "",
                          ":C:\\NEWDIR\\", "remove.exe", "", ":Win", "SKYSND.DL_"},
                 .log = Log({kDest + "\\pinball.exe", "C:\\WINDOWS\\TABLES.DAT",
                             "C:\\NEWDIR\\remove.exe", "Winskysnd.dll"},
                            ":Win"),
                 .settings = {":run", kDest},
                 // A relative literal is taken from the current directory.
                 .files = {{"C:\\WINDOWS\\TABLES.DAT", "TABLES.DAT"},
                           {"D:\\SETUP\\Winskysnd.dll", "SKYSND.DL_"}},
                 .absent = {"C:\\NEWDIR"}},
        EdgeCase{.name = "ColonAlone",
                 .body = {":install", "PINBALL.EX_", "", ":", "SKYSND.DL_"},
                 .log = Log({kDest + "\\pinball.exe", "skysnd.dll"}, ":"),
                 .settings = {":run", kDest},
                 .files = {{"D:\\SETUP\\skysnd.dll", "SKYSND.DL_"}}},
        EdgeCase{.name = "UnderscoreAlone",
                 .body = {":install", "_", "PINBALL.EX_"},
                 .log = Log({kDest + "\\", kDest + "\\pinball.exe"}, ':' + kDest + '\\'),
                 .settings = {":run", kDest},
                 .files = {{kDest + "\\pinball.exe", "PINBALL.EX_"}}},
        EdgeCase{.name = "DestinationWithTrailingBackslash",
                 .body = {":install", "PINBALL.EX_", "", ":ini", "~\\TABLES.DAT", ":install"},
                 .destination = kDest + '\\',
                 .log = Log({kDest + "\\\\pinball.exe", "ini~\\TABLES.DAT", "ini:install"},
                            ':' + kDest + "\\\\"),
                 .settings = {":run", kDest + '\\', kDest + "\\\\TABLES.DAT"},
                 .files = {{kDest + "\\pinball.exe", "PINBALL.EX_"}}},
        // With no destination, "install" targets the root of the current
        // drive, D: here.
        EdgeCase{.name = "EmptyDestination",
                 .body = {":install", "PINBALL.EX_", "TABLES.DAT"},
                 .destination = "",
                 .log = Log({"\\pinball.exe", "\\TABLES.DAT"}, ":\\"),
                 .settings = {":run", ""},
                 .files = {{"D:\\pinball.exe", "PINBALL.EX_"}, {"D:\\TABLES.DAT", "TABLES.DAT"}},
                 .absent = {kDest}},
        EdgeCase{.name = "TwoSettingsSections",
                 .body = {":install", "PINBALL.EX_", "", ":ini", "~\\TABLES.DAT", "", ">C:\\OTHER",
                          ":ini", "~", ":install"},
                 .log = Log({kDest + "\\pinball.exe", "ini~\\TABLES.DAT", "ini~", "ini:install"},
                            ':' + kDest + '\\'),
                 .settings = {":run", kDest, kDest + "\\TABLES.DAT", "C:\\WINDOWS", kDest}},
        // A file listed twice is copied twice and logged twice.
        EdgeCase{
            .name = "FileListedTwice",
            .body = {":install", "PINBALL.EX_", "TABLES.DAT", "", ":install", "TABLES.DAT"},
            .log = Log({kDest + "\\pinball.exe", kDest + "\\TABLES.DAT", kDest + "\\TABLES.DAT"},
                       ':' + kDest + '\\'),
            .settings = {":run", kDest},
            .files = {{kDest + "\\TABLES.DAT", "TABLES.DAT"}}},
        // A settings section running to the end of the script ends there.
        EdgeCase{.name = "SettingsSectionToTheEnd",
                 .body = {":install", "PINBALL.EX_", "", ":ini", "~\\TABLES.DAT", ">"},
                 .log = Log({kDest + "\\pinball.exe", "ini~\\TABLES.DAT", "ini>"}, ":ini"),
                 .settings = {":run", kDest, kDest + "\\TABLES.DAT", "C:\\WINDOWS"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The group's commands as Program Manager receives them, for Start Menu
// folders and titles that hold characters of its command language.
struct GroupCase {
    const char* name;
    std::string folder;
    std::string title;
    Lines commands;

    friend void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }
};

class GroupCommandTest : public SkylineTest, public ::testing::WithParamInterface<GroupCase> {};

// Only the two names change from the sample script, so any difference in the commands comes from
// how they are quoted.
TEST_P(GroupCommandTest, SendsTheNamesSoTheyStayNames) {
    const GroupCase& c = GetParam();
    Lines script = SampleScript();
    script[1] = c.folder;
    script[2] = c.title;
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(script), kSource, kDest, un, view, QuickTimings());

    const auto conversations = progman.Finish();
    ASSERT_EQ(conversations.size(), 1u);
    // The helper supplies the line ends and the closing zero; the sample script's test spells that
    // framing out by hand.
    EXPECT_EQ(conversations[0], (Lines{"PROGMAN", win::DdeExecuteText(c.commands)}));
    // The log names the folder and items as typed, unquoted.
    const auto log = SplitLines(FileText(kDest + "\\unin.ini").value_or(""));
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // log.
    ASSERT_GE(log.size(), 4u);
    // The log's last four lines are the three group lines and the directory line; ending one short
    // of the end leaves the directory line out.
    EXPECT_EQ(Lines(log.end() - 4, log.end() - 1),
              (Lines{kPrograms + c.folder + '\\' + c.title + ".lnk",
                     kPrograms + c.folder + '\\' + c.title + " Uninstaller.lnk",
                     '+' + kPrograms + c.folder + '\\'}));
}

// The quotes are part of the command text: the path holds a space and must reach Program Manager
// as one argument.
const std::string kProgramItem = "\"c:\\program files\\Skyline\\pinball.exe\"";
const std::string kRemoveItem = "\"c:\\program files\\Skyline\\remove.exe\"";

// A name holding a comma, parenthesis, bracket or quote is wrapped in quotes, and quotes inside it
// are doubled: Skyline "Pinball" [Deluxe] is sent as "Skyline ""Pinball"" [Deluxe]". The
// uninstaller's suffix goes inside the closing quote. A space alone needs no quotes, as My Games
// shows. Without quoting, the folder in FolderThatWouldAddACommand would close CreateGroup early
// and have its DeleteGroup run as a command.
INSTANTIATE_TEST_SUITE_P(
    Names, GroupCommandTest,
    ::testing::Values(
        GroupCase{"OtherFolder",
                  "My Games",
                  "Skyline Pinball",
                  {"[CreateGroup(My Games)]", "[ShowGroup(1)]", "[ReplaceItem(Skyline Pinball)]",
                   "[AddItem(" + kProgramItem + ",Skyline Pinball)]",
                   "[AddItem(" + kRemoveItem + ",Skyline Pinball Uninstaller)]"}},
        GroupCase{"FolderWithCommaAndParentheses",
                  "Games, (Arcade)",
                  "Skyline Pinball",
                  {"[CreateGroup(\"Games, (Arcade)\")]", "[ShowGroup(1)]",
                   "[ReplaceItem(Skyline Pinball)]",
                   "[AddItem(" + kProgramItem + ",Skyline Pinball)]",
                   "[AddItem(" + kRemoveItem + ",Skyline Pinball Uninstaller)]"}},
        GroupCase{"FolderThatWouldAddACommand",
                  "X)][DeleteGroup(Main)][CreateGroup(Y",
                  "Skyline Pinball",
                  {"[CreateGroup(\"X)][DeleteGroup(Main)][CreateGroup(Y\")]", "[ShowGroup(1)]",
                   "[ReplaceItem(Skyline Pinball)]",
                   "[AddItem(" + kProgramItem + ",Skyline Pinball)]",
                   "[AddItem(" + kRemoveItem + ",Skyline Pinball Uninstaller)]"}},
        GroupCase{
            "TitleWithBracketAndQuotes",
            "Skyline",
            "Skyline \"Pinball\" [Deluxe]",
            {"[CreateGroup(Skyline)]", "[ShowGroup(1)]",
             "[ReplaceItem(\"Skyline \"\"Pinball\"\" [Deluxe]\")]",
             "[AddItem(" + kProgramItem + ",\"Skyline \"\"Pinball\"\" [Deluxe]\")]",
             "[AddItem(" + kRemoveItem + ",\"Skyline \"\"Pinball\"\" [Deluxe] Uninstaller\")]"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkylineTest, WithoutProgramManagerTellsTheUserAndFinishes) {
    // Nothing that could be started as Program Manager is reachable.
    ASSERT_FALSE(win::FileExists("C:\\WINDOWS\\PROGMAN.EXE"));
    // The last argument makes setenv replace the value that is already there; with 0 the old
    // search path would stay.
    setenv("PATH", "", 1);
    RecordingView view;
    LineList un;
    RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());

    EXPECT_EQ(view.messages, Lines{"Communication with the Program Manager failed!"});
    ExpectFinalState(view);
    const auto log = SplitLines(FileText(kDest + "\\unin.ini").value_or(""));
    // One title, six lines from the walk, three group lines and the directory line make 11, which
    // puts the group lines at indexes 7 to 9.
    ASSERT_EQ(log.size(), 11u);
    // They are logged even though no group could be made, and the settings file is written as
    // usual.
    EXPECT_EQ(Lines(log.begin() + 7, log.begin() + 10), GroupLines("Skyline"));
    EXPECT_EQ(FileText("C:\\WINDOWS\\skyline.ini"), Text({":run", kDest, kDest + "\\TABLES.DAT"}));
}

// A file the run must write that is read-only: the run stops there with the
// file error, before the final state. The uninstall log is written from the
// start, so a read-only one stops the run before anything is copied.
struct UnwritableCase {
    const char* name;
    std::string readOnlyFile;
    std::optional<std::string> logAfter;      // nothing: no file
    std::optional<std::string> settingsAfter; // nothing: no file
    // The last status shown before the error. It is empty for the log, which fails before the
    // first file line is announced.
    std::string status;
    // Tells how far the run came: 0 if it stopped before Program Manager was asked, 1 if the group
    // had already been sent.
    std::size_t conversations;

    friend void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }
};

class UnwritableFileTest : public SkylineTest,
                           public ::testing::WithParamInterface<UnwritableCase> {};

// Puts a read-only file in the way and expects the run to end with an exception naming it, leaving
// the old bytes alone and Done hidden.
TEST_P(UnwritableFileTest, StopsWithTheFileErrorAndNoDone) {
    const UnwritableCase& c = GetParam();
    // The file has to be written before it is made read-only, and its bytes differ from anything a
    // run writes, so an overwrite would show.
    TempRoot::writeFile(Host(c.readOnlyFile), "old bytes");
    ASSERT_TRUE(win::SetFileAttributesA(c.readOnlyFile, win::FILE_ATTRIBUTE_READONLY));
    RecordingServer progman;
    RecordingView view;
    LineList un;
    try {
        RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());
        // Reached only if nothing was thrown; without it a run that ignored the read-only file
        // could slip past the message check.
        ADD_FAILURE() << "the run went on past " << c.readOnlyFile;
    } catch (const win::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + c.readOnlyFile);
    }
    // FileText gives an optional, so an expected "nothing" matches only if the file does not
    // exist; an empty file would fail.
    EXPECT_EQ(FileText(kDest + "\\unin.ini"), c.logAfter);
    EXPECT_EQ(FileText("C:\\WINDOWS\\skyline.ini"), c.settingsAfter);
    EXPECT_EQ(view.status, c.status);
    EXPECT_EQ(view.doneVisible, false);
    EXPECT_EQ(progman.Finish().size(), c.conversations);
}

// The two cases mark both ends of the run. In the second the settings file is the last thing
// written, so by then the log is complete and the group has been sent.
INSTANTIATE_TEST_SUITE_P(
    Files, UnwritableFileTest,
    ::testing::Values(UnwritableCase{"UninstallLog", kDest + "\\unin.ini", "old bytes", {}, "", 0},
                      UnwritableCase{
                          "SettingsFile", "C:\\WINDOWS\\skyline.ini",
                          LineList(Log({kDest + "\\pinball.exe", kDest + "\\TABLES.DAT",
                                        kDest + "\\remove.exe", "C:\\WINDOWS\\system\\skysnd.dll",
                                        "ini~\\TABLES.DAT", "ini:install"},
                                       ':' + kDest + '\\'))
                              .text(),
                          "old bytes", "Generating Icons.", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A root whose path is longer than a local socket's path can be.
class LongRootTest : public SkylineTest {
  protected:
    // Builds a second root below the first and makes it the current one. On Linux a local socket's
    // path has room for 108 bytes, which the 150-character folder name alone exceeds.
    void SetUp() override {
        namespace fs = std::filesystem;
        longRoot = root.path() / std::string(150, 'r') / std::string(100, 's');
        fs::create_directories(longRoot);
        // Only the drives entry and drive_c are copied, not the whole root, because the new root
        // lies inside the old one.
        fs::copy(root.path() / "drives", longRoot / "drives");
        fs::copy(root.driveC(), longRoot / "drive_c", fs::copy_options::recursive);
        // From here on the tree in use is the long one, while the fixture's root object still
        // names the short one. Checks on the host side must therefore start from longRoot.
        setenv("VANTOREL_ROOT", longRoot.c_str(), 1);
        // Done after the variable is changed, so that the folder is looked up through the new
        // root.
        ASSERT_TRUE(win::SetCurrentDirectoryA(kSource));
    }
    // The run's last steps were done: the log, the settings file, Done.
    void ExpectEverythingWritten(const RecordingView& view) {
        ExpectFinalState(view);
        // Looks under longRoot explicitly, to prove that the files went into the long tree and not
        // into the first one.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(longRoot / "drive_c/program files/Skyline/unin.ini"));
        EXPECT_TRUE(std::filesystem::is_regular_file(longRoot / "drive_c/WINDOWS/skyline.ini"));
    }
    std::filesystem::path longRoot;
};

TEST_F(LongRootTest, RunReachesProgramManagerAndWritesEverything) {
    RecordingServer progman;
    RecordingView view;
    LineList un;
    RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());

    EXPECT_TRUE(view.messages.empty());
    ExpectEverythingWritten(view);
    const auto conversations = progman.Finish();
    ASSERT_EQ(conversations.size(), 1u);
    EXPECT_EQ(conversations[0].front(), "PROGMAN");
}

// With no server and an empty search path the connection fails, and the long path must not turn
// that into an error that ends the run early.
TEST_F(LongRootTest, WithoutProgramManagerTheRunStillWritesEverything) {
    setenv("PATH", "", 1);
    RecordingView view;
    LineList un;
    RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());

    EXPECT_EQ(view.messages, Lines{"Communication with the Program Manager failed!"});
    ExpectEverythingWritten(view);
}

// Changes an installed file and the settings file between two runs of the same script; the second
// run must restore both and repeat everything else.
TEST_F(SkylineTest, SecondRunOverwritesAndSendsTheSameCommands) {
    RecordingServer progman;
    const LineList script(SampleScript());
    // Shared by both runs on purpose: the first leaves the settings lines in it, so the logs can
    // match only if the second run starts the list afresh.
    LineList un;
    RecordingView first;
    RunInstall(script, kSource, kDest, un, first, QuickTimings());
    const auto firstLog = FileText(kDest + "\\unin.ini");
    TempRoot::writeFile(Host(kDest + "\\pinball.exe"), "changed since");
    TempRoot::writeFile(Host("C:\\WINDOWS\\skyline.ini"), "line a product added\r\n");

    RecordingView second;
    RunInstall(script, kSource, kDest, un, second, QuickTimings());

    EXPECT_EQ(FileText(kDest + "\\pinball.exe"), MediaBytes("PINBALL.EX_"));
    // The log is written anew rather than appended to, so installing twice does not list any file
    // twice.
    EXPECT_EQ(FileText(kDest + "\\unin.ini"), firstLog);
    // The settings file is replaced whole; the line added in between is gone.
    EXPECT_EQ(FileText("C:\\WINDOWS\\skyline.ini"), Text({":run", kDest, kDest + "\\TABLES.DAT"}));
    ExpectFinalState(second);
    const auto conversations = progman.Finish();
    ASSERT_EQ(conversations.size(), 2u);
    // The group is requested again in full, CreateGroup included, although the first run already
    // sent it.
    EXPECT_EQ(conversations[0], conversations[1]);
}
