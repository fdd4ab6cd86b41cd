// What a topic's text keeps of its markup, and the limits that refuse a
// topic the engine could not show in bounded time and memory.

#include "platform/winhelp/help_file.h"
#include "platform/winhelp/topic_markup.h"

#include <gtest/gtest.h>

namespace {

// Runs named cases through CleanTopicMarkup, which gives back a topic's text with only the
// permitted markup or throws HelpFileTooComplex. The first table compares the cleaned text and
// cleans it once more to see that it stays the same. The second tries texts at and just over each
// limit, most of them built by Nested, and compares the reason given. The last test goes through
// HelpFile::Parse, which puts the topic's name in front of that reason.
struct MarkupCase {
    const char* name;
    std::string text;
    std::string clean;
};

class TopicMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(TopicMarkupTest, KeepsOnlyWhatAHelpFileMayHold) {
    EXPECT_EQ(CleanTopicMarkup(GetParam().text), GetParam().clean);
    // What is kept is kept again as it is.
    EXPECT_EQ(CleanTopicMarkup(GetParam().clean), GetParam().clean);
}

// Dropping a tag keeps the text around it, except for head, script and style, whose content goes
// too. Numbers over the bound are lowered where the attribute is kept: cellspacing 99999 becomes
// 20, while width and background vanish. A "<" that opens no complete tag becomes "&lt;", as in "a
// <b and <", where no ">" follows. In the last case "</b>" also ends the open "<i>", and no
// closing tag is added for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopicMarkupTest,
    ::testing::Values(
        MarkupCase{"PlainMarkupPasses",
                   "<h2>Keys</h2><p>Press <b>Enter</b>, <i>then</i> <tt>F1</tt>.<br>Done</p>"
                   "<ul><li>one</li></ul><ol><li>two</ol>",
                   "<h2>Keys</h2><p>Press <b>Enter</b>, <i>then</i> <tt>F1</tt>.<br>Done</p>"
                   "<ul><li>one</li></ul><ol><li>two</ol>"},
        MarkupCase{"TagNamesInAnyCase", "<P><B>x</B></P>", "<p><b>x</b></p>"},
        MarkupCase{"TopicLinksKeepTheirTarget",
                   "<a href=\"#run\">Run</a> <A HREF='#keys' target=x>Keys</A>",
                   "<a href=\"#run\">Run</a> <a href=\"#keys\">Keys</a>"},
        MarkupCase{"LinksElsewhereLoseTheirTarget",
                   "<a href=\"file:///etc/passwd\">a</a><a href=http://example.invalid/>b</a>",
                   "<a>a</a><a>b</a>"},
        MarkupCase{"PicturesAreDropped",
                   "x<img src=\"/tmp/picture.png\">y<IMG SRC=file:///etc/shadow>z", "xyz"},
        MarkupCase{"TableKeepsSmallNumbersOnly",
                   "<table border=\"1\" cellpadding=3 cellspacing=\"99999\" width=\"100000\" "
                   "background=\"/etc/shadow\"><tr><td bgcolor=red>x</td></tr></table>",
                   "<table border=\"1\" cellpadding=\"3\" cellspacing=\"20\"><tr><td>x</td></tr>"
                   "</table>"},
        MarkupCase{"StylesAreDropped",
                   "<p style=\"background-image: url(file:///etc/shadow)\">a</p>"
                   "<style>p { background: url(/etc/shadow) }</style>"
                   "<link rel=stylesheet href=\"/etc/shadow\">b",
                   "<p>a</p>b"},
        MarkupCase{"HiddenTextGoesWithItsTag",
                   "<head><title>T</title></head><script>x()</script>shown<STYLE>a{}", "shown"},
        MarkupCase{"CommentsAndDeclarationsAreDropped",
                   "a<!-- <img src=\"/etc/shadow\"> -->b<!DOCTYPE html>c<?xml x?>d", "abcd"},
        MarkupCase{"LessThanOpeningNoTagIsText", "1 < 2, <3, a <b and <",
                   "1 &lt; 2, &lt;3, a &lt;b and &lt;"},
        MarkupCase{"TagWithinAQuotedValueIsNotOne",
                   "<a href=\"#x>y\">z</a><a href=\"#q\"<img src=x>>w</a>",
                   "<a href=\"#x&gt;y\">z</a><a href=\"#q\">>w</a>"},
        MarkupCase{"ClosingTagsWithoutAnOpeningOneAreLeftOut", "</b>x</table></a>y</br>", "xy"},
        MarkupCase{"ClosingAnOuterTagClosesWhatIsInside", "<b><i>x</b><i>y</i>",
                   "<b><i>x</b><i>y</i>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nested("<b>", "</b>", 2) gives "<b><b>x</b></b>". An empty close leaves all the tags open, and
// an open holding several tags adds that many at each level.
std::string Nested(const std::string& open, const std::string& close, std::size_t depth) {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level)
        text += open;
    text += "x";
    for (std::size_t level = 0; level < depth; ++level)
        text += close;
    return text;
}

// Three tags for each table, so five tables make 15 nested tags. That is well under the 32 allowed
// for markup, which leaves the table limit as the one that is met first.
const std::string kTableOpen = "<table border=\"1\"><tr><td>";
const std::string kTableClose = "</td></tr></table>";

struct LimitCase {
    const char* name;
    std::string text;
    const char* reason; // empty: within the limits
};

class TopicLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TopicLimitTest, RefusesWhatIsOverTheLimits) {
    const LimitCase& limit = GetParam();
    if (std::string(limit.reason).empty()) {
        // Only the absence of a failure counts here. The cleaned text is not looked at.
        EXPECT_NO_THROW(CleanTopicMarkup(limit.text));
        return;
    }
    try {
        CleanTopicMarkup(limit.text);
        FAIL() << "not refused";
    } catch (const HelpFileTooComplex& tooComplex) {
        // The reason alone, without a subject, as CleanTopicMarkup is given no topic name.
        EXPECT_STREQ(tooComplex.what(), limit.reason);
    }
}

// Depth falls again when a table closes: a thousand groups of four pass, and at 177 bytes each
// they stay under the size limit of 262144. Tags never closed count as well, so five open tables
// are refused. Paragraphs and dropped tags such as div add no depth, even 3000 of them. "</ul>" is
// enough to close the "<li>" inside it. The size limit is inclusive, so one byte more is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopicLimitTest,
    ::testing::Values(
        LimitCase{"TablesAtTheLimit", Nested(kTableOpen, kTableClose, kMaxTableNesting), ""},
        LimitCase{"TablesOneTooDeep", Nested(kTableOpen, kTableClose, kMaxTableNesting + 1),
                  "nests tables more than 4 deep"},
        LimitCase{"Tables40Deep", Nested(kTableOpen, kTableClose, 40),
                  "nests tables more than 4 deep"},
        LimitCase{"Tables3000Deep", Nested(kTableOpen, kTableClose, 3000),
                  "nests tables more than 4 deep"},
        LimitCase{"ManyTablesOneAfterAnother",
                  [] {
                      std::string text;
                      for (int table = 0; table < 1000; ++table)
                          text += Nested(kTableOpen, kTableClose, kMaxTableNesting);
                      return text;
                  }(),
                  ""},
        LimitCase{"UnclosedTablesInCells", Nested("<table><tr><td>", "", 5),
                  "nests tables more than 4 deep"},
        LimitCase{"MarkupAtTheLimit", Nested("<b>", "</b>", kMaxNesting), ""},
        LimitCase{"MarkupOneTooDeep", Nested("<ul><li>", "</ul>", kMaxNesting + 1),
                  "nests its markup more than 32 deep"},
        LimitCase{"UnclosedBold3000Deep", Nested("<b>", "", 3000),
                  "nests its markup more than 32 deep"},
        LimitCase{"ParagraphsDoNotNest", Nested("<p>", "", 3000), ""},
        LimitCase{"DroppedTagsDoNotNest", Nested("<div>", "</div>", 3000), ""},
        LimitCase{"TopicAtTheSizeLimit", std::string(kMaxTopicBytes, 'x'), ""},
        LimitCase{"TopicOverTheSizeLimit", std::string(kMaxTopicBytes + 1, 'x'),
                  "is larger than 256 KB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFileLimitTest, TheTopicOverTheLimitsIsNamed) {
    const std::string deep = Nested(kTableOpen, kTableClose, 40);
    try {
        // The first topic is within the limits, so the message has to name the second one.
        HelpFile::Parse("<topic id=\"contents\">x</topic><topic id=\"deep\">" + deep + "</topic>");
        FAIL() << "not refused";
    } catch (const HelpFileTooComplex& tooComplex) {
        EXPECT_STREQ(tooComplex.what(), "topic \"deep\" nests tables more than 4 deep");
    }
    try {
        // Without topic tags the whole text is a single topic that has no id to quote.
        HelpFile::Parse(deep);
        FAIL() << "not refused";
    } catch (const HelpFileTooComplex& tooComplex) {
        EXPECT_STREQ(tooComplex.what(), "a topic nests tables more than 4 deep");
    }
}

} // namespace
