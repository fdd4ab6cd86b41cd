// What the windows show of a long text: its beginning and "...", however
// long it is; shorter texts whole.

#include "launcher/logic/display_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, CutsOnlyTextsLongerThanTheWindowsShow) {
    const std::string fits(kShownLength, 'a');
    EXPECT_EQ(ShownText(fits), fits);
    EXPECT_EQ(ShownText("Chess"), "Chess");
    const std::string huge = std::string(kShownLength, 'b') + std::string(10'000'000, 'c');
    EXPECT_EQ(ShownText(huge), std::string(kShownLength, 'b') + "...");
}

} // namespace
