// Reading Program Manager's command language.

#include "platform/progman/progman_commands.h"

#include <gtest/gtest.h>

namespace progman {
// Shows a command readably in failure messages.
void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name << "(";
    // Each parameter gets its own angle brackets, so an empty one still shows: AddItem with "a b"
    // and "" prints as AddItem(<a b><>).
    for (const std::string& parameter : command.parameters)
        *out << "<" << parameter << ">";
    *out << ")";
}
} // namespace progman

namespace {

using Commands = std::vector<progman::Command>;

struct ParseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    // What must come out, in order; for a faulty text, just the commands from before the fault.
    Commands commands;
    // False when reading stopped at a fault. Blank text is no fault: it gives no commands and
    // true.
    bool complete;
};

class CommandParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandParseTest, ReadsCommandsUpToTheFirstFault) {
    const auto parsed = progman::ParseCommands(GetParam().text);
    // Compared for faulty texts too, since commands read before the fault must be kept, not thrown
    // away.
    EXPECT_EQ(parsed.commands, GetParam().commands);
    EXPECT_EQ(parsed.complete, GetParam().complete);
}

// The cases fix how parameters split. Blanks around one go and blanks inside stay, and a comma
// always opens another, so "a b ,, "q" ,\t" has three commas and gives four parameters, the second
// and last empty. "()" gives none, not one empty. Quotes stay in the parameter and hide commas,
// brackets and parentheses from the split.
INSTANTIATE_TEST_SUITE_P(
    Language, CommandParseTest,
    ::testing::Values(
        ParseCase{"InstallerLines",
                  "[CreateGroup(Skyline)]\r\n[ShowGroup(1)]\r\n[ReplaceItem(Skyline Pinball)]\r\n"
                  "[AddItem(\"c:\\program files\\Skyline\\pinball.exe\",Skyline Pinball)]\r\n",
                  {{"CreateGroup", {"Skyline"}},
                   {"ShowGroup", {"1"}},
                   {"ReplaceItem", {"Skyline Pinball"}},
                   {"AddItem", {R"("c:\program files\Skyline\pinball.exe")", "Skyline Pinball"}}},
                  true},
        ParseCase{"NoParametersAndEmptyList",
                  "[ExitProgman] [ExitProgman()]",
                  {{"ExitProgman", {}}, {"ExitProgman", {}}},
                  true},
        ParseCase{"BlanksDroppedEmptyKept",
                  "[ AddItem (  a b ,, \"q\"  ,\t) ]",
                  {{"AddItem", {"a b", "", "\"q\"", ""}}},
                  true},
        ParseCase{"QuotedHoldsLanguageCharacters",
                  R"x([CreateGroup("Games, Old [1995] (DOS)")])x",
                  {{"CreateGroup", {R"x("Games, Old [1995] (DOS)")x"}}},
                  true},
        ParseCase{"QuotedAndUnquotedInOneParameter",
                  R"x([AddItem("c:\a b\x.exe" -y "1,2" , N)])x",
                  {{"AddItem", {R"x("c:\a b\x.exe" -y "1,2")x", "N"}}},
                  true},
        ParseCase{"SeveralCommandsInOneBracket",
                  "[CreateGroup(A)ShowGroup(A,1) DeleteItem(x)]",
                  {{"CreateGroup", {"A"}}, {"ShowGroup", {"A", "1"}}, {"DeleteItem", {"x"}}},
                  true},
        ParseCase{
            "UnclosedQuote", "[CreateGroup(A)][CreateGroup(\"B)]", {{"CreateGroup", {"A"}}}, false},
        ParseCase{
            "UnclosedList", "[CreateGroup(A)][CreateGroup(B]", {{"CreateGroup", {"A"}}}, false},
        // A bracket whose end is missing gives nothing of it.
        ParseCase{
            "UnclosedBracket", "[CreateGroup(A)][CreateGroup(B)", {{"CreateGroup", {"A"}}}, false},
        ParseCase{"TextOutsideBrackets",
                  "[CreateGroup(A)] junk [CreateGroup(B)]",
                  {{"CreateGroup", {"A"}}},
                  false},
        ParseCase{"BracketInsideUnquotedParameter", "[CreateGroup(A]B)]", {}, false},
        ParseCase{"EmptyBracket", "[]", {}, false}, ParseCase{"NothingAtAll", " \r\n", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnquotedTest, RemovesOnlyQuotesAroundTheWhole) {
    EXPECT_EQ(progman::Unquoted(R"("Games, Old")"), "Games, Old");
    EXPECT_EQ(progman::Unquoted(R"("a" b)"), R"("a" b)");
    // First and last characters are both quotes here, but they are not a pair; stripping them
    // would leave a" "b.
    EXPECT_EQ(progman::Unquoted(R"("a" "b")"), R"("a" "b")");
    // A lone quote is both first and last character, so checking the two ends without the length
    // would wrongly match it.
    EXPECT_EQ(progman::Unquoted(R"(")"), R"(")");
    EXPECT_EQ(progman::Unquoted(""), "");
}

} // namespace
