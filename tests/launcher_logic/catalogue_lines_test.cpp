// The catalogue's lines kept as the file's text, as lines of their own, or
// following a record list: the same lines every way, and a version that
// only changes through this interface renew.

#include "launcher/logic/catalogue_lines.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Holds one small catalogue in three forms, as file text, as separate lines and as records, and
// checks that CatalogueLines gives identical answers whichever it was handed. Switching between
// the forms must leave the version alone, while each changing call must renew it and end the
// following.
const std::string kText = "Alpha\r\nA.EXE\r\nNONE\r\n \r\nBeta+\r\nB.EXE\r\nC:\\SETUP.EXE\r\n \r\n";
const std::vector<std::string> kLines = {"Alpha", "A.EXE", "NONE",          " ",
                                         "Beta+", "B.EXE", "C:\\SETUP.EXE", " "};
// A record joins three lines with carets and leaves out the separator line of one space, so two
// records stand for eight lines. The views point at string literals, which outlive every list that
// follows them.
const std::vector<std::string_view> kRecords = {"Alpha^A.EXE^NONE", "Beta+^B.EXE^C:\\SETUP.EXE"};

void ExpectTheLines(const CatalogueLines& lines) {
    ASSERT_EQ(lines.count(), kLines.size());
    for (std::size_t i = 0; i < kLines.size(); ++i)
        EXPECT_EQ(lines.at(i), kLines[i]) << "line " << i;
    // One past the last line must throw, also while the lines are derived from records.
    EXPECT_THROW(lines.at(kLines.size()), std::runtime_error);
    EXPECT_EQ(lines.lines(), kLines);
    EXPECT_EQ(lines.text(), kText);
}

TEST(CatalogueLines, EveryWayOfKeepingThemGivesTheSameLines) {
    CatalogueLines asText;
    asText.setText(kText);
    {
        SCOPED_TRACE("as text");
        ExpectTheLines(asText);
    }
    CatalogueLines asLines;
    asLines = LineList(kLines);
    {
        SCOPED_TRACE("as lines");
        ExpectTheLines(asLines);
    }
    CatalogueLines following;
    following.setText(kText);
    const std::uint64_t version = following.version();
    following.Follow(kRecords);
    {
        SCOPED_TRACE("following");
        EXPECT_TRUE(following.Following());
        ExpectTheLines(following);
    }
    following.Detach();
    {
        SCOPED_TRACE("detached");
        EXPECT_FALSE(following.Following());
        ExpectTheLines(following);
        // Neither Follow nor Detach altered a line, so the version taken before both still holds.
        EXPECT_EQ(following.version(), version);
    }
}

TEST(CatalogueLines, EachChangeRenewsTheVersion) {
    struct Case {
        const char* label;
        void (*change)(CatalogueLines&);
        std::size_t countAfter;
    } const cases[] = {
        {"add", [](CatalogueLines& lines) { lines.add("x"); }, 9},
        {"truncate", [](CatalogueLines& lines) { lines.truncate(4); }, 4},
        {"clear", [](CatalogueLines& lines) { lines.clear(); }, 0},
        {"setText", [](CatalogueLines& lines) { lines.setText(kText); }, 8},
    };
    for (const Case& c : cases)
        for (const bool follow : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (follow ? ", following" : ", as text"));
            CatalogueLines lines;
            lines.setText(kText);
            if (follow)
                lines.Follow(kRecords);
            // Taken after Follow, so that only the change itself can account for a new version.
            const std::uint64_t before = lines.version();
            c.change(lines);
            EXPECT_NE(lines.version(), before);
            EXPECT_FALSE(lines.Following());
            EXPECT_EQ(lines.count(), c.countAfter);
            // "add" leaves nine lines but kLines has eight, so the comparison stops at the lines
            // that were there before.
            for (std::size_t i = 0; i < std::min<std::size_t>(c.countAfter, 8); ++i)
                EXPECT_EQ(lines.at(i), kLines[i]);
        }
}

} // namespace
