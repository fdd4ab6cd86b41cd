// The text arena: every text given back keeps its bytes while many more are
// added, small and large, across the arena's blocks.

#include "common/text_arena.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(TextArena, EveryTextKeepsItsBytesWhileMoreAreAdded) {
    std::mt19937 random(5);
    TextArena arena;
    std::vector<std::string> texts;
    std::vector<std::string_view> kept;
    // Short texts fill blocks; now and then an empty one, one of a few
    // hundred kilobytes (near a block's size) or one over a megabyte (a
    // block of its own).
    for (int i = 0; i < 20000; ++i) {
        std::size_t length = random() % 40;
        if (i % 997 == 0)
            length = 0;
        else if (i % 4001 == 0)
            length = (std::size_t{1} << 20) + random() % 1000;
        else if (i % 3001 == 0)
            length = 200000 + random() % 200000;
        std::string text(length, '\0');
        for (char& c : text)
            c = static_cast<char>(random());
        texts.push_back(text);
        kept.push_back(i % 2
                           ? arena.Add(text)
                           : arena.Join({text.substr(0, length / 2), "", text.substr(length / 2)}));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(kept[i], texts[i]) << "text " << i;
}

} // namespace
