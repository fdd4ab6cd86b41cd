// Comma-separated values: what the writer quotes, and what the reader makes
// of every form of record end, of quoted fields and of empty fields, with
// the line on which each field starts.

#include "launcher/logic/catalogue_csv.h"
#include "launcher/logic/shell_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the text conversions with fixed inputs and exact bytes: writing CSV records, reading them
// back with line numbers, counting line breaks, converting UTF-8 to Windows-1252 and writing JSON
// strings. A comma, a quote or either line break character makes the writer quote a field; an
// empty field stays bare. The reading cases form a table in which each record is flattened to one
// string.
TEST(CsvWriter, QuotesOnlyTheFieldsThatNeedIt) {
    std::string out;
    AppendCsvRecord(out, {"plain", "a,b", "say \"hi\"", "two\r\nlines", "", "lone\rcr"});
    EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"lone\rcr\"\r\n");
}

struct ReadCase {
    const char* name;
    std::string text;
    // Each record's fields as "line:text", joined by '|', one string each.
    std::vector<std::string> records;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesTheFieldsAndTheirLines) {
    CsvReader reader(GetParam().text);
    std::vector<std::string> records;
    while (const auto record = reader.Next()) {
        std::string shown;
        // Every field adds at least its line number and a colon, so the text is empty only before
        // the first field, and empty fields still get their bar: "," becomes "1:|1:".
        for (const CsvField& field : record->fields)
            shown += (shown.empty() ? "" : "|") + std::to_string(field.line) + ':' + field.text;
        records.push_back(shown);
    }
    // The loop also has to end without a failure; the records alone would not show one after the
    // last good record.
    EXPECT_FALSE(reader.Failure()) << *reader.Failure();
    EXPECT_EQ(records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvRead,
    ::testing::Values(ReadCase{"Empty", "", {}},
                      ReadCase{"EveryLineEnd", "a,b\r\nc\nd\re", {"1:a|1:b", "2:c", "3:d", "4:e"}},
                      ReadCase{"EmptyFields", ",\r\n,,x\r\n", {"1:|1:", "2:|2:|2:x"}},
                      ReadCase{"BlankLine", "a\r\n\r\nb\r\n", {"1:a", "2:", "3:b"}},
                      ReadCase{"QuotedBreaksCountAsLines",
                               "\"one\r\ntwo\",\"x\ny\rz\"\r\nnext,\"\"\"q\"\"\"\r\n",
                               {"1:one\r\ntwo|2:x\ny\rz", "5:next|5:\"q\""}},
                      ReadCase{"QuotedCommaAndEmpty", "\"a,b\",\"\"", {"1:a,b|1:"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineBreaks, CountCrLfOnce) {
    EXPECT_EQ(LineBreaksIn("a\r\nb\nc\rd\r"), 4u);
    // The breaks are CR, CR LF and LF: a CR joins only an LF directly behind it.
    EXPECT_EQ(LineBreaksIn("\r\r\n\n"), 3u);
}

// UTF-8 to Windows-1252 only when every character has its byte.
TEST(ExactAnsiText, RefusesWhatWindows1252CannotHold) {
    // The question mark is a real one in the input, so it must pass through without being taken
    // for a failed character.
    const ExactAnsi letters = ToExactAnsi("\xC3\xA9\xC3\x9F\xE2\x82\xAC\xE2\x80\x9E?");
    EXPECT_FALSE(letters.failure);
    EXPECT_EQ(letters.text, "\xE9\xDF\x80\x84?");
    // Offset and length count bytes of the UTF-8 input: after "ab" the three-byte character starts
    // at 2. A cut-off sequence and a byte that cannot start one are each reported with length 1.
    // The first literal is split so that the "c" is not read as part of the hex escape.
    for (const auto& [text, offset, length] :
         {std::tuple{std::string("ab\xE4\xB8\xAD"
                                 "c"),
                     2u, 3u},
          std::tuple{std::string("\xF0\x9F\x98\x80"), 0u, 4u},
          std::tuple{std::string("x\xC3"), 1u, 1u}, std::tuple{std::string("\xFF"), 0u, 1u}}) {
        const ExactAnsi converted = ToExactAnsi(text);
        ASSERT_TRUE(converted.failure) << text;
        EXPECT_EQ(converted.failure->offset, offset) << text;
        EXPECT_EQ(converted.failure->length, length) << text;
    }
}

TEST(JsonText, EscapesQuotesBackslashesAndControls) {
    std::string out;
    AppendJsonString(out, "C:\\a \"b\"\t\x01\xC3\xA9");
    EXPECT_EQ(out, "\"C:\\\\a \\\"b\\\"\\u0009\\u0001\xC3\xA9\"");
}

// A field of the shell's tab-separated tables: what would split the line or
// the field is percent-encoded, the percent sign too so that a text that
// looks encoded already comes back as it was; backslashes and UTF-8 stay.
TEST(TableField, EncodesTabsBreaksAndPercentSigns) {
    for (const auto& [text, field] : {std::pair<std::string, std::string>{"a\tb", "a%09b"},
                                      {"two\r\nlines\n", "two%0D%0Alines%0A"},
                                      {"100%", "100%25"},
                                      {"%09 stays", "%2509 stays"},
                                      {"C:\\GAMES\\X.EXE -a", "C:\\GAMES\\X.EXE -a"},
                                      {"Caf\xC3\xA9", "Caf\xC3\xA9"}}) {
        std::string out = "before\t";
        AppendTableField(out, text);
        EXPECT_EQ(out, "before\t" + field) << text;
    }
}

// A record line as the shell shows it: the kind by the marker, the name
// without it, Windows-1252 letters as UTF-8, what follows a third caret left
// out; the next entry reuses the buffers.
TEST(ShownEntry, ShowsARecordLine) {
    ShownEntries shown;
    const ShownEntry windows = shown.Of("Caf\xE9+^C:\\C.EXE^none^rest");
    EXPECT_EQ(windows.kind, EntryKind::Win);
    EXPECT_EQ(windows.name, "Caf\xC3\xA9");
    EXPECT_EQ(windows.run, "C:\\C.EXE");
    EXPECT_EQ(windows.setup, "none");
    std::string line;
    AppendTableLine(line, shown.Of("A\tB^C:\\%.COM"));
    EXPECT_EQ(line, "DOS\tA%09B\tC:\\%25.COM\t\n");
}

} // namespace
