// The search box's lookup: the designed walks written out plainly, and the
// indexed search compared with them on worked examples and on random
// catalogues.

#include "common/text_order.h"
#include "launcher/logic/incremental_search.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <list>
#include <random>

namespace {

// Character-code order, written out: the shorter of two texts of which one
// begins the other is the smaller.
bool NotGreater(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() <= b.size();
}

// The designed walk: from the last line to the first, every line whose first
// n characters are not smaller than the text is remembered; the last one
// remembered wins; none qualifying gives line 0.
std::size_t WalkedFoundLine(const std::vector<std::string>& merged, std::string_view typed) {
    std::size_t found = 0;
    for (std::size_t i = merged.size(); i-- > 0;)
        if (NotGreater(typed, std::string_view(merged[i]).substr(0, typed.size())))
            found = i;
    return found;
}

// The designed item walk: from the first item, the first whose first m
// characters equal the name.
std::optional<std::size_t> WalkedItem(const std::vector<std::string>& names,
                                      std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::string_view(names[i]).substr(0, name.size()) == name)
            return i;
    return std::nullopt;
}

// Each line sorted into place after the lines equal to it, as the sorted
// lists add them.
std::vector<std::string> SortedAsAdded(std::vector<std::string> lines) {
    std::stable_sort(lines.begin(), lines.end(), TextLess);
    return lines;
}

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

struct Catalogue {
    std::vector<std::string> merged;
    std::vector<std::string> dosNames;
    std::vector<std::string> winNames;
    // The lists as the catalogue keeps them: views into the texts above.
    std::vector<std::string_view> mergedList;
    std::vector<std::string_view> dosList;
    std::vector<std::string_view> winList;

    explicit Catalogue(const std::vector<std::string>& records) {
        merged = SortedAsAdded(records);
        for (const std::string& record : records) {
            const std::string name = record.substr(0, record.find('^'));
            if (!name.empty() && name.back() == '+')
                winNames.push_back(name.substr(0, name.size() - 1));
            else
                dosNames.push_back(name);
        }
        dosNames = SortedAsAdded(dosNames);
        winNames = SortedAsAdded(winNames);
        mergedList = Views(merged);
        dosList = Views(dosNames);
        winList = Views(winNames);
    }
    Catalogue(const Catalogue&) = delete;

    // The name list item that the found line selects: by the search's own
    // step, or by the designed walk.
    std::optional<std::size_t> ItemOf(std::size_t line, bool indexed) const {
        if (indexed)
            return launcher::EntryOfLine(merged[line], dosList, winList).item;
        std::string name = merged[line].substr(0, merged[line].find('^'));
        const bool windows = !name.empty() && name.back() == '+';
        if (windows)
            name.pop_back();
        return WalkedItem(windows ? winNames : dosNames, name);
    }
};

struct Example {
    const char* title;
    std::vector<std::string> records;
    const char* typed; // first letter already made upper case
    const char* foundLine;
    std::optional<std::size_t> item;
};

void PrintTo(const Example& example, std::ostream* out) {
    *out << example.title;
}

class SearchExample : public ::testing::TestWithParam<Example> {};

TEST_P(SearchExample, FindsTheDesignedLineAndItem) {
    const Example& example = GetParam();
    const Catalogue catalogue(example.records);
    const launcher::SearchIndex index(catalogue.mergedList);

    const auto found = index.FoundLine(example.typed);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(catalogue.merged.at(*found), example.foundLine);
    EXPECT_EQ(*found, WalkedFoundLine(catalogue.merged, example.typed));
    EXPECT_EQ(catalogue.ItemOf(*found, true), example.item);
}

const std::vector<std::string> kAlphaBetaGamma = {"Alpha^a.exe^NONE", "Beta^b.exe^NONE",
                                                  "Gamma+^g.exe^NONE"};
const std::vector<std::string> kLowerGamma = {"Alpha^a.exe^NONE", "Beta^b.exe^NONE",
                                              "gamma^g.exe^NONE"};
const std::vector<std::string> kChess = {"Chess^c1.exe^NONE", "Chess II^c2.exe^NONE"};

INSTANTIATE_TEST_SUITE_P(
    Examples, SearchExample,
    ::testing::Values(
        Example{"BFindsBeta", kAlphaBetaGamma, "B", "Beta^b.exe^NONE", 1},
        Example{"GFindsTheWindowsGamma", kAlphaBetaGamma, "G", "Gamma+^g.exe^NONE", 0},
        Example{"ZPassesEveryLineAndFindsTheFirst", kAlphaBetaGamma, "Z", "Alpha^a.exe^NONE", 0},
        Example{"UpperGLiesBeforeALowerGamma", kLowerGamma, "G", "gamma^g.exe^NONE", 2},
        Example{"UpperCLiesBeforeALowerGammaToo", kLowerGamma, "C", "gamma^g.exe^NONE", 2},
        Example{"TheLongerNameSortsFirstInTheMergedList", kChess, "Chess", "Chess II^c2.exe^NONE",
                1},
        Example{"TextRunningIntoTheSeparatorFindsTheShorterName", kChess, "Chess^",
                "Chess^c1.exe^NONE", 0},
        Example{"TextRunningIntoTheRunFile", kChess, "Chess^c2", "Chess II^c2.exe^NONE", 1},
        Example{"WindowsAndDosOfOneNameTheMarkerSortsFirst",
                {"Write^w.exe^NONE", "Write+^write.exe^NONE"},
                "Write",
                "Write+^write.exe^NONE",
                0}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(SearchIndex, AnEmptyCatalogueFindsNothing) {
    const std::vector<std::string_view> merged;
    EXPECT_EQ(launcher::SearchIndex(merged).FoundLine("A"), std::nullopt);
    EXPECT_EQ(launcher::SearchIndex().FoundLine("A"), std::nullopt);
}

TEST(FirstItemBeginningWith, TakesTheFirstItemFromTheTopThatBeginsWithTheExactName) {
    const std::vector<std::string_view> names = {"chess", "Chess", "Chess II", "Chest"};
    EXPECT_EQ(launcher::FirstItemBeginningWith(names, "Chess"), 1u);
    EXPECT_EQ(launcher::FirstItemBeginningWith(names, "chess"), 0u);
    EXPECT_EQ(launcher::FirstItemBeginningWith(names, "Chess I"), 2u);
    EXPECT_EQ(launcher::FirstItemBeginningWith(names, "CHESS"), std::nullopt);
    EXPECT_EQ(launcher::FirstItemBeginningWith(names, "Chessboard"), std::nullopt);
}

// Few characters, so that names share beginnings and differ only in case:
// upper and lower letters, a blank, characters that sort between the upper
// and lower letters, the marker, and Windows-1252 letters above 127.
std::string RandomText(std::mt19937& random, std::size_t maxLength, std::string_view alphabet) {
    std::uniform_int_distribution<std::size_t> length(1, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t i = length(random); i > 0; --i)
        text += alphabet[pick(random)];
    return text;
}

constexpr std::string_view kNameLetters = "aAbBcC 1[_`{+\xC4\xE4\xC9\xE9";
constexpr std::string_view kTypedLetters = "aAbBcC 1[_`{+^\\:\xC4\xE4\xC9\xE9";

TEST(SearchIndex, AgreesWithTheDesignedWalksOnRandomCatalogues) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> records;
        const int size = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < size; ++i) {
            std::string name = RandomText(random, 6, kNameLetters);
            if (random() % 3 == 0)
                name += '+';
            records.push_back(name + "^C:\\" + RandomText(random, 3, "ab\\") + "^NONE");
        }
        const Catalogue catalogue(records);
        const launcher::SearchIndex index(catalogue.mergedList);

        std::vector<std::string> typed;
        for (int i = 0; i < 30; ++i)
            typed.push_back(RandomText(random, 8, kTypedLetters));
        for (const std::string& line : catalogue.merged) {
            const std::size_t cut =
                std::uniform_int_distribution<std::size_t>(1, line.size())(random);
            typed.push_back(line.substr(0, cut));
            typed.push_back(line + "x");
        }
        for (const std::string& text : typed) {
            const auto found = index.FoundLine(text);
            ASSERT_TRUE(found.has_value());
            ASSERT_EQ(*found, WalkedFoundLine(catalogue.merged, text))
                << "typed \"" << text << "\" in round " << round;
            ASSERT_EQ(catalogue.ItemOf(*found, true), catalogue.ItemOf(*found, false))
                << "typed \"" << text << "\" in round " << round;
        }
    }
}

// Titles repeated many times that differ only in case or begin one another,
// so that an edit lands among many equal lines.
const std::vector<std::string> kRepeatedNames = {"Setup", "SETUP",     "setup",    "Setup 2",
                                                 "Set",   "Doom",      "doom",     "DOOM+",
                                                 "Doom+", "\xC9tudes", "\xE9tudes"};

TEST(SearchIndex, KeptThroughEditsAgreesWithTheDesignedWalk) {
    std::mt19937 random(20270104);
    const auto below = [&random](std::size_t limit) { return random() % limit; };
    for (int round = 0; round < 40; ++round) {
        // The texts stay where they are while lines come and go, as the
        // catalogue's record text does.
        std::list<std::string> texts;
        std::vector<std::string_view> merged;
        const auto newLine = [&] {
            texts.push_back(kRepeatedNames[below(kRepeatedNames.size())] + "^C:\\" +
                            RandomText(random, 2, "aA") + "^NONE");
            return std::string_view(texts.back());
        };
        for (std::size_t i = below(30); i > 0; --i)
            merged.push_back(newLine());
        std::stable_sort(merged.begin(), merged.end(), TextLess);
        // Blocks of a few lines, so that edits split them and empty them.
        launcher::SearchIndex index(merged, 1 + round % 4);

        for (int edit = 0; edit < 60; ++edit) {
            if (merged.empty() || below(2) == 0) {
                // Lines equal but for case keep whatever order their edits
                // gave them: the new one goes anywhere among its equals.
                const std::string_view line = newLine();
                const auto [first, last] =
                    std::equal_range(merged.begin(), merged.end(), line, TextLess);
                merged.insert(first + static_cast<std::ptrdiff_t>(below(last - first + 1)), line);
                index.Insert(line);
            } else {
                const auto at = merged.begin() + static_cast<std::ptrdiff_t>(below(merged.size()));
                ASSERT_TRUE(index.Erase(*at));
                merged.erase(at);
            }
            const std::vector<std::string> lines(merged.begin(), merged.end());
            std::vector<std::string> typed = {"S", "Se", "SE", "Set", "D", "Do", "\xC9", "Z", ""};
            for (int i = 0; i < 6; ++i)
                typed.push_back(RandomText(random, 8, kTypedLetters));
            for (const std::string& line : lines)
                typed.push_back(line.substr(0, 1 + below(line.size())));
            for (const std::string& text : typed) {
                const auto found = index.FoundLine(text);
                if (lines.empty()) {
                    ASSERT_EQ(found, std::nullopt);
                    continue;
                }
                ASSERT_TRUE(found.has_value());
                ASSERT_EQ(*found, WalkedFoundLine(lines, text))
                    << "typed \"" << text << "\" in round " << round << " edit " << edit;
            }
        }
    }
}

TEST(SearchIndex, ErasesOnlyALineItHolds) {
    const std::vector<std::string> texts = {"Doom^a^NONE", "Doom^a^NONE", "Quake^q^NONE"};
    std::vector<std::string_view> merged = {texts[0], texts[2]};
    launcher::SearchIndex index(merged);
    // The same bytes kept elsewhere are another line.
    EXPECT_FALSE(index.Erase(texts[1]));
    EXPECT_TRUE(index.Erase(merged[0]));
    merged.erase(merged.begin());
    EXPECT_FALSE(index.Erase(texts[0]));
    EXPECT_EQ(index.FoundLine("D"), 0u);
    EXPECT_TRUE(index.Erase(merged[0]));
    merged.clear();
    EXPECT_EQ(index.FoundLine("D"), std::nullopt);
}

} // namespace
