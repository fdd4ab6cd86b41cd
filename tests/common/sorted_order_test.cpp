// The one sorted order and the sorted line list that keeps it.

#include "common/sorted_line_list.h"
#include "common/text_order.h"

#include <cctype>
#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(TextOrder, FoldsAsciiLettersAndComparesBytesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int order; // -1, 0 or 1
    } const cases[] = {
        {"abc", "ABC", 0},
        {"a", "B", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"", "", 0},
        // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), but 'Z' is
        // compared as 'z' (0x7A), so '_' sorts before every letter.
        {"_", "a", -1},
        {"_", "Z", -1},
        {"[", "a", -1},
        {"~", "z", 1},
        // Bytes from 0x80 count as large, and only A..Z are folded.
        {"\xE9", "z", 1},
        {"\x80", "\x7F", 1},
        {"\xC9", "\xE9", -1},
        {"z", "\xFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.order);
        EXPECT_EQ(TextLess(c.a, c.b), c.order < 0);
    }
}

TEST(SortedLineList, SortsEachAddedLineIntoPlace) {
    SortedLineList list;
    const std::vector<std::pair<std::string, std::size_t>> additions = {
        {"Quake", 0}, {"doom", 0}, {"_setup", 0}, {"\xC9lite", 3}, {"zork", 3}, {"Zork II", 4},
    };
    for (const auto& [line, index] : additions) {
        SCOPED_TRACE(line);
        EXPECT_EQ(list.add(line), index);
    }
    EXPECT_EQ(list.lines(),
              (std::vector<std::string>{"_setup", "doom", "Quake", "zork", "Zork II", "\xC9lite"}));
}

TEST(SortedLineList, EqualLinesKeepTheOrderTheyCameIn) {
    SortedLineList list;
    for (const char* line : {"b", "apple", "APPLE", "a", "Apple", "apple"})
        list.add(line);
    EXPECT_EQ(list.lines(),
              (std::vector<std::string>{"a", "apple", "APPLE", "Apple", "apple", "b"}));
    list.remove(1);
    EXPECT_EQ(list.at(1), "APPLE");
    EXPECT_EQ(list.count(), 5u);
}

// Texts built to meet every case of the sort key: shared first eight bytes,
// lengths around eight, letters of both cases, bytes from 0x80, the bytes
// around the letters, and NUL, which the padding of a short key holds.
std::vector<std::string> RandomTexts(std::mt19937& random, std::size_t count) {
    static const char alphabet[] = {'a', 'A', 'b', 'B', 'z',    'Z',    '\0',   ' ',   '^',
                                    '_', '[', '~', '@', '\x7F', '\x80', '\xC9', '\xE9'};
    static const char* const stems[] = {"",          "setup",   "SETUP 2",   "install ",
                                        "Install S", "doom ii", "\xC9tudes", "abcdefgh"};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = stems[random() % std::size(stems)];
        for (std::size_t tail = random() % 5; tail > 0; --tail)
            text += alphabet[random() % std::size(alphabet)];
        texts.push_back(text);
    }
    return texts;
}

// The comparison passes over equal bytes eight at a time: long texts that
// differ at every place of a word, in letter case only or not at all,
// compare as folding byte by byte compares them.
TEST(TextOrder, LongTextsCompareAsFoldingByteByByteDoes) {
    const auto byteByByte = [](std::string_view a, std::string_view b) {
        const auto fold = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte;
        };
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (fold(a[i]) != fold(b[i]))
                return fold(a[i]) < fold(b[i]) ? -1 : 1;
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    };
    std::mt19937 random(13);
    const std::string base = "Install Shield Setup Program (1997) \xC9"
                             "dition";
    for (int round = 0; round < 5000; ++round) {
        std::string a = base.substr(0, random() % (base.size() + 1));
        std::string b = base.substr(0, random() % (base.size() + 1));
        for (std::string* text : {&a, &b})
            if (!text->empty() && random() % 2) {
                char& c = (*text)[random() % text->size()];
                c = random() % 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                 : static_cast<char>(random());
            }
        ASSERT_EQ(Sign(CompareText(a, b)), byteByByte(a, b))
            << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
    }
}

TEST(TextOrder, TheSortKeyKeepsTheOrder) {
    std::mt19937 random(7);
    const std::vector<std::string> texts = RandomTexts(random, 3000);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::string& a = texts[i];
        const std::string& b = texts[i + 1];
        SCOPED_TRACE(::testing::PrintToString(a) + " vs " + ::testing::PrintToString(b));
        if (FoldedPrefix(a) < FoldedPrefix(b)) {
            EXPECT_LT(CompareText(a, b), 0);
        }
        if (FoldedPrefix(a) == FoldedPrefix(b) && std::min(a.size(), b.size()) <= 8) {
            EXPECT_EQ(Sign(CompareText(a, b)),
                      Sign(static_cast<int>(a.size()) - static_cast<int>(b.size())));
        }
    }
}

// The texts as a sorted list holds them after adding each in turn, and as
// the stable order puts them.
std::vector<std::string> AddedIntoPlace(const std::vector<std::string>& texts) {
    SortedLineList list;
    for (const std::string& text : texts)
        list.add(text);
    return list.lines();
}

std::vector<std::string> StablySorted(const std::vector<std::string>& texts) {
    std::vector<std::string> sorted;
    for (const std::uint32_t position :
         StableTextOrder(std::vector<std::string_view>(texts.begin(), texts.end())))
        sorted.push_back(texts[position]);
    return sorted;
}

TEST(TextOrder, TheStableOrderIsWhatAddingEachIntoPlaceGives) {
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const std::vector<std::string> texts = RandomTexts(random, random() % 400);
        ASSERT_EQ(StablySorted(texts), AddedIntoPlace(texts)) << "round " << round;
    }
}

// Records of repeated titles share their first 8, 16, 24 and more bytes,
// and are sorted sixteen bytes at a time: texts that end at, just before and
// just after each eighth byte, that differ there only in letter case, or by
// a NUL byte where a shorter text's key is padded, keep the order that
// adding each into place gives. Many of them are split by their keys' bytes
// before they are compared.
struct SharingTexts {
    const char* label;
    std::size_t most; // texts in a round
    int rounds;
};

class LongTexts : public ::testing::TestWithParam<SharingTexts> {};

TEST_P(LongTexts, SharingTheirBeginningsKeepTheStableOrder) {
    std::mt19937 random(17);
    const std::string base = "Setup^C:\\GAMES\\SETUP.12\\GAME.EXE^NONE";
    for (int round = 0; round < GetParam().rounds; ++round) {
        std::vector<std::string> texts;
        for (std::size_t i = random() % GetParam().most; i > 0; --i) {
            std::string text = base.substr(0, random() % (base.size() + 1));
            if (!text.empty() && random() % 2) {
                char& c = text[random() % text.size()];
                const char changes[] = {'\0', 'x', 'X', '\xC9'};
                c = random() % 2 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                 : changes[random() % std::size(changes)];
            }
            if (random() % 4 == 0)
                text += std::string(random() % 3, '\0');
            texts.push_back(text);
        }
        ASSERT_EQ(StablySorted(texts), AddedIntoPlace(texts)) << "round " << round;
        // Sorted in place, the very texts stand in the stable order.
        std::vector<std::string_view> views(texts.begin(), texts.end());
        SortTexts(views);
        const std::vector<std::uint32_t> order =
            StableTextOrder(std::vector<std::string_view>(texts.begin(), texts.end()));
        for (std::size_t i = 0; i < order.size(); ++i)
            ASSERT_TRUE(views[i].data() == texts[order[i]].data() &&
                        views[i].size() == texts[order[i]].size())
                << "round " << round << " place " << i;
    }
}

// So many texts are sorted by a few threads, each taking parts of them;
// the order is the one that a stable sort by the comparison gives.
TEST(TextOrder, ManyTextsSharedAmongThreadsKeepTheStableOrder) {
    std::mt19937 random(23);
    const std::string base = "Setup^C:\\GAMES\\SETUP.12\\GAME.EXE^NONE";
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 100000; ++i) {
        std::string text = random() % 2 ? base.substr(0, random() % (base.size() + 1))
                                        : RandomTexts(random, 1).front();
        if (!text.empty() && random() % 3 == 0)
            text[random() % text.size()] = "xX\xC9"
                                           "a"[random() % 4];
        texts.push_back(text);
    }
    std::vector<std::string> expected = texts;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return TextLess(a, b); });
    EXPECT_EQ(StablySorted(texts), expected);
}

INSTANTIATE_TEST_SUITE_P(TextOrder, LongTexts,
                         ::testing::Values(SharingTexts{"Few", 300, 60},
                                           SharingTexts{"ManySplitByKeyBytes", 6000, 4}),
                         [](const ::testing::TestParamInfo<SharingTexts>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
