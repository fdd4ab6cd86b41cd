// The Program Manager stand-in as a real process in a temporary root, fed
// over DDE as the installer feeds it.

#include "platform/dde.h"
#include "platform/processes.h"
#include "platform/shell_links.h"
#include "platform/unique_fd.h"
#include "tests/dde/service_sockets.h"
#include "tests/processes/process_status.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The Windows spelling of the folder that the fixture's programs member names on the host. It ends
// in a backslash, so Link can append "Group\Item" directly.
const char* const kPrograms = R"(C:\WINDOWS\Start Menu\Programs\)";

// Each test drives a separate server process through one DDE conversation and judges it by the
// folders and shortcuts it leaves on disk. Commands are carried out after Send has returned, so a
// test calls Sync, or waits for a file, before it looks.
class ProgmanProcessTest : public RootTest {
  protected:
    void SetUp() override {
        // The server inherits this environment when Open starts it, so its Qt windows need no
        // display. It has to be set before the first Open.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        programs = root.driveC() / "WINDOWS/Start Menu/Programs";
    }
    void TearDown() override {
        conversation.CloseLink();
        // A pid of 0 must not reach kill, which would then signal the test's own process group. It
        // is 0 when no server was started, or when the test removed the root and the lock file
        // with it.
        if (const pid_t pid = ServerPid()) {
            ::kill(pid, SIGTERM);
            // Waiting for the end keeps a server of this test from running on into the next one.
            EXPECT_TRUE(WaitUntil([&] { return !IsRunning(pid); }));
        }
    }

    // The serving process, as its lock file names it; 0 when none.
    pid_t ServerPid() const {
        // If the file cannot be opened, the extraction below leaves the variable untouched, so its
        // starting value of 0 is what the caller gets.
        std::ifstream lock(root.path() / "dde/PROGMAN.lock");
        pid_t pid = 0;
        lock >> pid;
        return pid;
    }

    // A failed ASSERT leaves this helper but not the test that called it; the same holds for Send
    // and Sync.
    void Open() {
        conversation.SetLink("PROGMAN", "PROGMAN");
        ASSERT_TRUE(conversation.OpenLink());
    }
    // All the lines go out as one transaction. Success here does not mean that the commands were
    // good: the cases with an unknown command pass this check too, and show their effect only on
    // disk.
    void Send(const std::vector<std::string>& lines) {
        ASSERT_TRUE(conversation.ExecuteMacroLines(lines));
    }
    // Waits until everything sent before has been carried out: the server
    // handles a conversation's transactions in order.
    void Sync() {
        // The number makes a new name for every call, "sync 1", then "sync 2", so that the wait
        // below cannot be satisfied by the folder of an earlier call.
        const std::string marker = "sync " + std::to_string(++syncs_);
        Send({"[CreateGroup(" + marker + ")]"});
        ASSERT_TRUE(WaitUntil([&] { return fs::is_directory(programs / marker); }));
        // The marker group is empty, so a plain remove is enough, and the tests do not find it
        // among their own groups.
        fs::remove(programs / marker);
    }

    // Reads a shortcut given as "Group\Item". A missing one is recorded as a failure and comes
    // back as an empty link, so the caller's comparisons fail as well but nothing is dereferenced.
    // ASSERT cannot be used in a function that returns a value.
    win::ShellLink Link(const std::string& groupAndItem) {
        const auto link = win::ReadShellLink(kPrograms + groupAndItem + ".lnk");
        EXPECT_TRUE(link.has_value()) << groupAndItem;
        return link.value_or(win::ShellLink{});
    }

    std::vector<std::string> Items(const std::string& group) {
        std::vector<std::string> items;
        for (const auto& entry : fs::directory_iterator(programs / group))
            items.push_back(entry.path().filename().string());
        // The order of a directory listing is unspecified. Sorting goes by bytes, which puts
        // "Skyline Pinball Uninstaller.lnk" before "Skyline Pinball.lnk", as a blank comes before
        // a dot.
        std::sort(items.begin(), items.end());
        return items;
    }

    fs::path programs;
    win::DdeClientConv conversation;

  private:
    int syncs_ = 0;
};

// ShowGroup has a number but no name here and so means the group just created. On a first install
// ReplaceItem finds nothing to replace, which must not stop the two AddItem commands after it.
const std::vector<std::string> kInstallerCommands = {
    "[CreateGroup(Skyline)]",
    "[ShowGroup(1)]",
    "[ReplaceItem(Skyline Pinball)]",
    R"([AddItem("c:\program files\Skyline\pinball.exe",Skyline Pinball)])",
    R"([AddItem("c:\program files\Skyline\remove.exe",Skyline Pinball Uninstaller)])",
};

TEST_F(ProgmanProcessTest, InstallerCommandsMakeTheGroupAndItsTwoItems) {
    Open(); // no server yet: this starts one
    Send(kInstallerCommands);
    Sync();
    EXPECT_EQ(Items("Skyline"),
              (std::vector<std::string>{"Skyline Pinball Uninstaller.lnk", "Skyline Pinball.lnk"}));
    const win::ShellLink product = Link(R"(Skyline\Skyline Pinball)");
    EXPECT_EQ(product.targetPath, R"(c:\program files\Skyline\pinball.exe)");
    EXPECT_EQ(product.arguments, "");
    // No folder was given in the AddItem command, so the item gets the one its program lies in.
    EXPECT_EQ(product.workingDirectory, R"(c:\program files\Skyline)");
    EXPECT_EQ(product.description, "Skyline Pinball");
    const win::ShellLink uninstaller = Link(R"(Skyline\Skyline Pinball Uninstaller)");
    EXPECT_EQ(uninstaller.targetPath, R"(c:\program files\Skyline\remove.exe)");
    EXPECT_EQ(uninstaller.workingDirectory, R"(c:\program files\Skyline)");

    // A second install sends the same commands: still one of each item.
    conversation.CloseLink();
    Open();
    Send(kInstallerCommands);
    Sync();
    EXPECT_EQ(Items("Skyline"),
              (std::vector<std::string>{"Skyline Pinball Uninstaller.lnk", "Skyline Pinball.lnk"}));
}

struct ExpectedLink {
    std::string groupAndItem;
    std::string target;
    std::string arguments;
    std::string workingDirectory;
};

// One case: what is sent, and what must and must not be on disk afterwards. A shortcut listed in
// links is read and compared field by field, while present and absent test for existence alone.
struct TransactionCase {
    const char* name;
    std::vector<std::string> transactions; // each sent as one execute
    std::vector<ExpectedLink> links;
    std::vector<std::string> present; // host paths under Programs
    std::vector<std::string> absent;
};

class ProgmanTransactionTest : public ProgmanProcessTest,
                               public ::testing::WithParamInterface<TransactionCase> {};

TEST_P(ProgmanTransactionTest, LeavesTheseFoldersAndLinks) {
    const TransactionCase& c = GetParam();
    Open();
    for (const std::string& transaction : c.transactions)
        Send({transaction});
    // One Sync is enough for all transactions of the case. Its own CreateGroup is a transaction by
    // itself, so it still works when the one before it was ended by a bad command.
    Sync();
    for (const ExpectedLink& expected : c.links) {
        const win::ShellLink link = Link(expected.groupAndItem);
        EXPECT_EQ(link.targetPath, expected.target) << expected.groupAndItem;
        EXPECT_EQ(link.arguments, expected.arguments) << expected.groupAndItem;
        EXPECT_EQ(link.workingDirectory, expected.workingDirectory) << expected.groupAndItem;
    }
    for (const std::string& path : c.present)
        EXPECT_TRUE(fs::exists(programs / path)) << path;
    for (const std::string& path : c.absent)
        EXPECT_FALSE(fs::exists(programs / path)) << path;
}

// The raw strings with the delimiter x hold the sequence )" in their text, which would end a plain
// raw string early. In the AddItem with a run of commas the first field is the command line, the
// second the name and the seventh the working folder: the empty name becomes "tool" from tool.exe,
// and d:\work replaces the default c:\bin. Commands before a bad one keep their effect, those
// after it in the same transaction are dropped, and the next transaction runs as usual.
INSTANTIATE_TEST_SUITE_P(
    Commands, ProgmanTransactionTest,
    ::testing::Values(
        TransactionCase{"QuotedNamesWithCommas",
                        {R"x([CreateGroup("Games, Old (1995)")])x"
                         R"([AddItem("c:\games\go.exe" -x "a b","Go, [fast]")])"},
                        {{R"x(Games, Old (1995)\Go, [fast])x", R"(c:\games\go.exe)", R"(-x "a b")",
                          R"(c:\games)"}},
                        {},
                        {}},
        TransactionCase{"TwoCommandsInOneBracket",
                        {R"([CreateGroup(A) AddItem(c:\a.exe, Item)])"},
                        {{R"(A\Item)", R"(c:\a.exe)", "", R"(c:\)"}},
                        {},
                        {}},
        TransactionCase{
            "NameFromProgramAndDefaultFolderGiven",
            {R"([CreateGroup(A)][ShowGroup(A,1)][AddItem(c:\bin\tool.exe,,,,,,d:\work)])"},
            {{R"(A\tool)", R"(c:\bin\tool.exe)", "", R"(d:\work)"}},
            {},
            {}},
        TransactionCase{"UnknownCommandEndsTheTransaction",
                        {"[CreateGroup(A)][Bogus(x)][CreateGroup(B)]", "[CreateGroup(C)]"},
                        {},
                        {"A", "C"},
                        {"B"}},
        TransactionCase{"UnparsableTextEndsTheTransaction",
                        {"[CreateGroup(A)] junk [CreateGroup(B)]"},
                        {},
                        {"A"},
                        {"B"}},
        TransactionCase{"ReplaceItemThenAddItem",
                        {R"([CreateGroup(A)][AddItem("c:\old\p.exe",Item)])",
                         R"([ShowGroup(A,1)][ReplaceItem(Item)][AddItem("c:\new\p.exe",Item)])"},
                        {{R"(A\Item)", R"(c:\new\p.exe)", "", R"(c:\new)"}},
                        {},
                        {}},
        TransactionCase{"DeleteItemAndDeleteGroup",
                        {R"([CreateGroup(A)][AddItem(c:\a.exe,One)][AddItem(c:\b.exe,Two)])",
                         R"([CreateGroup(B)][AddItem(c:\c.exe,Three)][DeleteGroup(A)])",
                         "[ShowGroup(B,1)][DeleteItem(Three)]"},
                        {},
                        {"B"},
                        {"A", "B/Three.lnk"}},
        TransactionCase{"ForbiddenCharactersInNames",
                        {R"([CreateGroup("a/b:c")][AddItem(c:\x.exe,"what?*")])",
                         "[CreateGroup(..)][DeleteGroup(..)]"},
                        {{R"(a_b_c\what__)", R"(c:\x.exe)", "", R"(c:\)"}},
                        {"a_b_c"}, // ".." named the Start Menu itself
                        {"__"}},
        TransactionCase{"NamesMadeUsable",
                        {R"([CreateGroup(Games\Sub)][AddItem(c:\x.exe,"  Go  ")])",
                         R"([CreateGroup("  Spaced  ")])"},
                        {{R"(Games_Sub\Go)", R"(c:\x.exe)", "", R"(c:\)"}},
                        {"Spaced"},
                        {"Games", "Games_Sub/  Go  .lnk", "  Spaced  "}},
        TransactionCase{"NameOfBlanksOnlyEndsTheTransaction",
                        {R"([CreateGroup("   ")][CreateGroup(After)])"},
                        {},
                        {},
                        {"   ", "After"}},
        TransactionCase{"ReplaceItemWithoutAddItemDeletesAtTheEnd",
                        {R"([CreateGroup(A)][AddItem(c:\a.exe,Gone)][AddItem(c:\b.exe,Kept)])",
                         "[ShowGroup(A,1)][ReplaceItem(Gone)][ReplaceItem(Kept)]"
                         R"([AddItem(c:\new.exe,kept)][Bogus])"},
                        {{R"(A\Kept)", R"(c:\new.exe)", "", R"(c:\)"}},
                        {},
                        {"A/Gone.lnk"}},
        TransactionCase{"NamesWithoutRegardToCase",
                        {R"([creategroup(Mixed)][SHOWGROUP(mixed,1)][additem(c:\m.exe,m)])"},
                        {{R"(Mixed\m)", R"(c:\m.exe)", "", R"(c:\)"}},
                        {},
                        {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgmanProcessTest, KilledBetweenReplaceItemAndAddItemKeepsTheItem) {
    Open();
    Send({R"([CreateGroup(A)][AddItem("c:\old\p.exe",Item)])"});
    Sync();
    // One transaction: the replace, a long run of other items, then the
    // item's new shortcut. The server is killed while it adds the others.
    std::vector<std::string> lines = {"[ShowGroup(A,1)]", "[ReplaceItem(Item)]"};
    // Enough items to leave time for the kill between the first of them and the new shortcut,
    // which is sent last.
    constexpr int kOthers = 5000;
    for (int i = 0; i < kOthers; ++i)
        lines.push_back(R"([AddItem(c:\f.exe,Other )" + std::to_string(i) + ")]");
    lines.push_back(R"([AddItem("c:\new\p.exe",Item)])");
    Send(lines);
    // Commands run in order, so once the first of the other items is on disk, ReplaceItem has
    // already been handled.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(programs / "A/Other 0.lnk"); }));
    const pid_t pid = ServerPid();
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(pid); }));
    // If the last of the other items exists, the kill came too late and the test would prove
    // nothing about the time in between.
    ASSERT_FALSE(fs::exists(programs / ("A/Other " + std::to_string(kOthers - 1) + ".lnk")))
        << "the server finished before it was killed";

    // The old target shows that ReplaceItem alone does not remove the shortcut: it stays until its
    // successor is added or the transaction ends.
    EXPECT_EQ(Link(R"(A\Item)").targetPath, R"(c:\old\p.exe)");
}

TEST_F(ProgmanProcessTest, SecondStartLeavesTheFirstServing) {
    Open();
    Send({"[CreateGroup(First)]"});
    Sync();
    const pid_t first = ServerPid();
    ASSERT_TRUE(IsRunning(first));

    win::STARTUPINFOA startup;
    win::PROCESS_INFORMATION second;
    // With no program name given, the program is taken from the start of the command line; the
    // second word is its argument.
    ASSERT_TRUE(win::CreateProcessA(nullptr, R"(C:\WINDOWS\PROGMAN.EXE PROGMAN)", nullptr, nullptr,
                                    false, 0, nullptr, "", startup, second));
    const pid_t secondPid = static_cast<pid_t>(second.dwProcessId);
    // Only the process id is needed from here on, and closing the handles does not end the
    // process.
    win::CloseHandle(second.hThread);
    win::CloseHandle(second.hProcess);
    const bool secondEnded = WaitUntil([&] { return !IsRunning(secondPid); });
    // A second server that stays must be ended here, since TearDown knows just the process named
    // in the lock file.
    if (!secondEnded)
        ::kill(secondPid, SIGKILL);
    EXPECT_TRUE(secondEnded);

    // The lock file must still name the first server, and the conversation opened before the
    // second start must still be answered.
    EXPECT_EQ(ServerPid(), first);
    Send({"[CreateGroup(Second)]"});
    Sync();
    EXPECT_TRUE(fs::is_directory(programs / "Second"));
}

// A Program Manager killed without a chance to clean up leaves nothing
// behind that keeps the next one from serving.
TEST_F(ProgmanProcessTest, KilledServerIsReplacedByTheNextStart) {
    Open();
    // Once the marker has appeared the server is known to be serving, so the kill hits a working
    // server and not one that is still starting.
    Sync();
    const pid_t killed = ServerPid();
    conversation.CloseLink();
    ::kill(killed, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(killed); }));

    Open();
    Send({"[CreateGroup(Fresh)]"});
    Sync();
    EXPECT_TRUE(fs::is_directory(programs / "Fresh"));
    // Another pid in the lock file shows that a new server took over.
    EXPECT_NE(ServerPid(), killed);
}

// Started for a conversation, it is asked to come up minimised and not
// activated, so the installer keeps the focus.
TEST_F(ProgmanProcessTest, StartedForAConversationIsToShowMinimisedNotActivated) {
    Open();
    Sync();
    // This file shows the environment as it was when the program was started, with a zero byte
    // after each setting, so a later change by the server itself would not hide what it was given.
    std::ifstream environment("/proc/" + std::to_string(ServerPid()) + "/environ");
    std::vector<std::string> settings;
    for (std::string setting; std::getline(environment, setting, '\0');)
        settings.push_back(setting);
    EXPECT_NE(std::find(settings.begin(), settings.end(), "VANTOREL_SHOW_WINDOW=7"),
              settings.end());
}

TEST_F(ProgmanProcessTest, EndsWhenItsRootIsRemoved) {
    Open();
    Sync();
    // The pid has to be read before the root goes, because the lock file that holds it goes too.
    // TearDown then finds no lock file and sends no signal.
    const pid_t pid = ServerPid();
    ASSERT_TRUE(IsRunning(pid));
    conversation.CloseLink();
    fs::remove_all(root.path());
    EXPECT_TRUE(WaitUntil([&] { return !IsRunning(pid); }));
}

} // namespace
