// What Save makes of the editor's boxes: the record line, the missing boxes
// and the box that holds a caret.

#include "launcher/logic/entry_editor.h"

#include <gtest/gtest.h>

namespace {

// The record is compared only when no box is missing, so the cases with a missing box leave it
// empty.
struct SaveCase {
    const char* label;
    EditorFields fields;
    const char* record;
    MissingFields missing;
};

class EditorSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(EditorSave, GivesTheRecordOrTheMissingBoxes) {
    const SaveCase& c = GetParam();
    const MissingFields missing = FindMissing(c.fields);
    EXPECT_EQ(missing.name, c.missing.name);
    EXPECT_EQ(missing.run, c.missing.run);
    EXPECT_EQ(missing.setup, c.missing.setup);
    if (!missing.any()) {
        EXPECT_EQ(RecordLineOf(c.fields), c.record);
    }
}

// A "+" at the end of the name marks a Windows program. One trailing marker is taken off, and
// windowsProgram decides whether the record gets one: "A++" for DOS gives "A+", and "Paint+" for
// Windows stays "Paint+". A name of "+" alone is therefore empty and counts as missing, while a
// blank counts as text.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EditorSave,
    ::testing::Values(
        SaveCase{"Dos", {"Doom", "C:\\D.EXE", "NONE", false}, "Doom^C:\\D.EXE^NONE", {}},
        SaveCase{"Windows", {"Write", "W.EXE", "none", true}, "Write+^W.EXE^none", {}},
        SaveCase{"MarkerDroppedForDos", {"Paint+", "P.EXE", "NONE", false}, "Paint^P.EXE^NONE", {}},
        SaveCase{"MarkerNotDoubled", {"Paint+", "P.EXE", "NONE", true}, "Paint+^P.EXE^NONE", {}},
        SaveCase{"OnlyOneMarkerDropped", {"A++", "A.EXE", "NONE", false}, "A+^A.EXE^NONE", {}},
        SaveCase{"BlanksAreNotMissing", {" ", " ", " ", false}, " ^ ^ ", {}},
        SaveCase{"OnlyRunEmpty", {"Zork", "", "NONE", false}, "", {false, true, false}},
        SaveCase{"AllEmpty", {"", "", "", false}, "", {true, true, true}},
        SaveCase{"NameOnlyTheMarker", {"+", "X.EXE", "NONE", true}, "", {true, false, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// The boxes are checked in the order name, RUN, SETUP, and the first hit wins: carets in both name
// and RUN give Name. A caret cannot be part of a text because it separates the fields of a record
// line.
TEST(EditorSeparator, TheFirstBoxHoldingACaretIsNamed) {
    EXPECT_EQ(BoxWithSeparator({"A^B", "R^", "S", false}), EditorBox::Name);
    EXPECT_EQ(BoxWithSeparator({"A", "R^", "^", false}), EditorBox::Run);
    EXPECT_EQ(BoxWithSeparator({"A", "R", "^", false}), EditorBox::Setup);
    EXPECT_EQ(BoxWithSeparator({"A", "R", "S", false}), std::nullopt);
    EXPECT_EQ(SeparatorMessage(EditorBox::Run), "\"^\" cannot be used in the RUN file name.");
}

} // namespace
