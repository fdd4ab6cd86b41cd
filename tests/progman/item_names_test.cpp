// The one rule for group and item names, as Program Manager applies it and
// the installer checks it.

#include "platform/item_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    std::string given;
    std::string usable;  // what Program Manager makes of it; empty: nothing
    std::string problem; // what the check says; empty: usable as it is
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class ItemNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(ItemNameRule, MakesUsableAndSaysWhatItChanges) {
    const NameCase& c = GetParam();
    EXPECT_EQ(win::UsableItemName(c.given), c.usable);
    EXPECT_EQ(win::ItemNameProblem(c.given), c.problem);
    // The check and the change always agree: a name passes exactly when the
    // rule leaves it as it is.
    EXPECT_EQ(c.problem.empty(), !c.given.empty() && win::UsableItemName(c.given) == c.given);
}

const char kForbidden[] = "holds one of the characters \\ / : * ? \" < > | or a control character";

INSTANTIATE_TEST_SUITE_P(
    Names, ItemNameRule,
    ::testing::Values(
        NameCase{"Plain", "Skyline Pinball", "Skyline Pinball", ""},
        NameCase{"InnerBlanksAndPunctuation", "Games, Old (1995) [DOS] 1.0",
                 "Games, Old (1995) [DOS] 1.0", ""},
        NameCase{"AnsiLetters", "Caf\xE9 \xA9", "Caf\xE9 \xA9", ""},
        NameCase{"Backslash", "Games\\Sub", "Games_Sub", kForbidden},
        NameCase{"EveryForbiddenCharacter", "a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i", kForbidden},
        NameCase{"ControlCharacter", "Tab\there", "Tab_here", kForbidden},
        NameCase{"BlanksAround", "  Games ", "Games", "has blanks at its start or end"},
        NameCase{"BlanksAroundAndForbidden", " a:b", "a_b", "has blanks at its start or end"},
        NameCase{"Empty", "", "", "is empty"},
        NameCase{"BlanksOnly", "   ", "", "is made of blanks only"},
        NameCase{"DotDot", "..", "__", "is made of dots only"},
        NameCase{"DotsAfterBlanks", " . ", "_", "has blanks at its start or end"},
        NameCase{"DotsInside", "v1.2...", "v1.2...", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
