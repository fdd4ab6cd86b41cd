// The help file's topics and the macros the engine understands.

#include "platform/dde.h"
#include "platform/help.h"
#include "platform/winhelp/help_file.h"
#include "platform/winhelp/help_macros.h"

#include <gtest/gtest.h>

namespace {

// Checks in memory how help text becomes topics and how calls for a topic are read, with no window
// or file involved. Literal text goes through HelpFile::Parse, whose topics, title and Find are
// compared with the expected ones. Macro strings go through ParseJumps, and help requests are
// turned into DDE text and parsed back. Inputs that are incomplete or of another kind must give no
// jump or no request.
TEST(HelpFileTest, TopicsInOrderTheFirstBeingTheContents) {
    const HelpFile file = HelpFile::Parse("<helptitle>Games Help</helptitle>\r\n"
                                          "ignored between topics\r\n"
                                          "<topic id=\"contents\" title=\"Contents\">\r\n"
                                          "<p>See <a href=\"#Run\">Running</a>.</p>\r\n"
                                          "</topic>\r\n"
                                          "<topic title=\"Running a game\" id=\"run\">"
                                          "<p>Caf\xE9 \xBD</p></topic>\r\n");
    EXPECT_EQ(file.title(), "Games Help");
    ASSERT_EQ(file.topics().size(), 2u);
    EXPECT_EQ(file.topics()[0].id, "contents");
    EXPECT_EQ(file.topics()[0].title, "Contents");
    // The body starts right after the opening tag's ">", so the line break there belongs to it,
    // and the link keeps its own spelling "#Run".
    EXPECT_EQ(file.topics()[0].body, "\r\n<p>See <a href=\"#Run\">Running</a>.</p>\r\n");
    EXPECT_EQ(file.topics()[1].id, "run");
    EXPECT_EQ(file.topics()[1].title, "Running a game");
    // The bytes above 0x7F come out one for one, with no change of encoding.
    EXPECT_EQ(file.topics()[1].body, "<p>Caf\xE9 \xBD</p>");
    // Find ignores case and gives an index into topics(). Since 0 is a valid index, an unknown id
    // gives nullopt.
    EXPECT_EQ(file.Find("RUN"), 1u);
    EXPECT_EQ(file.Find("contents"), 0u);
    EXPECT_EQ(file.Find("missing"), std::nullopt);
}

TEST(HelpFileTest, FileWithoutTopicsIsItsOwnContents) {
    const HelpFile file = HelpFile::Parse("<p>Just a page.</p>");
    EXPECT_EQ(file.title(), "");
    ASSERT_EQ(file.topics().size(), 1u);
    EXPECT_EQ(file.topics()[0].body, "<p>Just a page.</p>");
}

TEST(HelpFileTest, UnclosedLastTopicRunsToTheEnd) {
    const HelpFile file = HelpFile::Parse("<topic id=\"a\">one</topic><topic id=\"b\">two");
    ASSERT_EQ(file.topics().size(), 2u);
    EXPECT_EQ(file.topics()[1].body, "two");
}

TEST(HelpFileTest, TitleInsideATopicIsNoFileTitle) {
    const HelpFile file = HelpFile::Parse("<topic id=\"a\"><helptitle>x</helptitle></topic>");
    EXPECT_EQ(file.title(), "");
}

struct MacroCase {
    const char* name;
    const char* macros;
    std::vector<std::pair<std::string, std::string>> jumps;
};

class MacroTest : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroTest, FindsTheJumps) {
    std::vector<std::pair<std::string, std::string>> jumps;
    // Reduced to pairs of file and topic, which the expectation compares in order.
    for (const HelpJump& jump : ParseJumps(GetParam().macros))
        jumps.emplace_back(jump.file, jump.topic);
    EXPECT_EQ(jumps, GetParam().jumps);
}

// A semicolon parts macros only outside quotes: the text of SeveralMacros holds three macros, of
// which About gives no jump, leaving "a;b" and "c". A jump needs both arguments quoted and its
// closing parenthesis. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Macros, MacroTest,
    ::testing::Values(
        MacroCase{"EmptyJump", R"(JumpID("",""))", {{"", ""}}},
        MacroCase{"TopicJump", R"(JumpID("", "run"))", {{"", "run"}}},
        MacroCase{"ShortNameAnyCase", R"(ji("games.hlp","Run"))", {{"games.hlp", "Run"}}},
        MacroCase{
            "SeveralMacros", R"(About(); JumpID("","a;b") ;JI("","c"))", {{"", "a;b"}, {"", "c"}}},
        MacroCase{"OneArgument", R"(JumpID("run"))", {}},
        MacroCase{"Unquoted", R"(JumpID(, run))", {}},
        MacroCase{"Unclosed", R"(JumpID("","run")", {}},
        MacroCase{"OtherMacro", R"(JumpContents("games.hlp"))", {}}, MacroCase{"Nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RequestCase {
    const char* name;
    win::HelpRequest request;
};

class HelpRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(HelpRequestTest, TravelsWhole) {
    const win::HelpRequest& sent = GetParam().request;
    const auto received = win::ParseHelpRequest(win::DdeExecuteText(win::HelpRequestLines(sent)));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->command, sent.command);
    EXPECT_EQ(received->helpFile, sent.helpFile);
    // Only HELP_COMMAND carries a macro. One set on a contents request is dropped on the way.
    EXPECT_EQ(received->macro, sent.command == win::HELP_COMMAND ? sent.macro : "");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HelpRequestTest,
    ::testing::Values(
        RequestCase{"Contents", {win::HELP_CONTENTS, R"(C:\Program Files\Tess\tess.hlp)", ""}},
        RequestCase{"ContentsDropsAMacro",
                    {win::HELP_CONTENTS, R"(C:\tess.hlp)", "JI(\"\",\"a\")"}},
        RequestCase{"Command", {win::HELP_COMMAND, R"(C:\tess.hlp)", R"(JumpID("",""))"}},
        RequestCase{"CommandWithoutMacro", {win::HELP_COMMAND, R"(C:\tess.hlp)", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The number of lines must fit the command: contents takes a file name and nothing after it, while
// command also needs its macro line. An empty macro is still a valid request, as
// CommandWithoutMacro shows, so leaving the line out is not the same as sending it empty.
TEST(HelpRequestTest, OtherTextsAreNoRequests) {
    for (const char* text : {"", "contents\r\n", "contents\r\n\r\n", "quit\r\nC:\\a.hlp\r\n",
                             "command\r\nC:\\a.hlp\r\n", "contents\r\nC:\\a.hlp\r\nextra\r\n"})
        EXPECT_FALSE(win::ParseHelpRequest(text).has_value()) << text;
}

} // namespace
