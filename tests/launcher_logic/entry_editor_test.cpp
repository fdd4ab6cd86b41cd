// What Save makes of the editor's boxes: the record line, the missing boxes
// and the box that holds a caret.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_editor.h"

#include <gtest/gtest.h>

namespace {

// Runs the rules behind the editor's Save over tables of box contents. One table pairs the boxes
// with the record line they give or with the boxes reported missing, another with the refusal
// text, or null where the entry is accepted; each row runs as a test of its own under its label.
// The last test ties the rules to the file: it adds an entry to one catalogue, loads the text into
// a second and checks that FieldRefusal turns down just the names that do not come back.
struct SaveCase {
    const char* label;
    EditorFields fields;
    // Compared only when no box is missing, so rows with a missing box leave it empty.
    const char* record;
    // In the order name, RUN, SETUP: {false, true, false} expects just the RUN box to be reported.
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

// The fourth field marks a Windows program, whose name carries a "+" in the record. One "+" typed
// at the end is dropped first: for Windows, "A++" becomes "A+" and is written as "A++" again,
// while "Paint+" for DOS is written as "Paint". A name of just "+" has nothing left after the drop
// and counts as missing; a blank counts as text.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EditorSave,
    ::testing::Values(
        SaveCase{"Dos", {"Doom", "C:\\D.EXE", "NONE", false}, "Doom^C:\\D.EXE^NONE", {}},
        SaveCase{"Windows", {"Write", "W.EXE", "none", true}, "Write+^W.EXE^none", {}},
        SaveCase{"MarkerDroppedForDos", {"Paint+", "P.EXE", "NONE", false}, "Paint^P.EXE^NONE", {}},
        SaveCase{"MarkerNotDoubled", {"Paint+", "P.EXE", "NONE", true}, "Paint+^P.EXE^NONE", {}},
        SaveCase{"OnlyOneMarkerDropped", {"A++", "A.EXE", "NONE", true}, "A++^A.EXE^NONE", {}},
        SaveCase{"BlanksAreNotMissing", {" ", " ", " ", false}, " ^ ^ ", {}},
        SaveCase{"OnlyRunEmpty", {"Zork", "", "NONE", false}, "", {false, true, false}},
        SaveCase{"AllEmpty", {"", "", "", false}, "", {true, true, true}},
        SaveCase{"NameOnlyTheMarker", {"+", "X.EXE", "NONE", true}, "", {true, false, false}}),
    [](const auto& info) { return std::string(info.param.label); });

// A caret anywhere in a box counts, since "^" parts the three fields of a record line. The boxes
// are tried in the order name, RUN, SETUP, so with carets in both the name and the RUN box the
// name is the one reported.
TEST(EditorSeparator, TheFirstBoxHoldingACaretIsNamed) {
    EXPECT_EQ(BoxWithSeparator({"A^B", "R^", "S", false}), EditorBox::Name);
    EXPECT_EQ(BoxWithSeparator({"A", "R^", "^", false}), EditorBox::Run);
    EXPECT_EQ(BoxWithSeparator({"A", "R", "^", false}), EditorBox::Setup);
    EXPECT_EQ(BoxWithSeparator({"A", "R", "S", false}), std::nullopt);
}

struct RefusalCase {
    const char* label;
    EditorFields fields;
    const char* refusal; // null: saved
};

class EditorRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Whatever Save refuses could not come back from the file as it was saved;
// whatever it accepts does.
TEST_P(EditorRefusal, RefusesWhatTheFileCannotHold) {
    const RefusalCase& c = GetParam();
    const std::optional<std::string> refusal = FieldRefusal(c.fields);
    // A null refusal has to be dealt with before the last comparison, because a std::string must
    // not be built from a null pointer.
    if (!c.refusal) {
        EXPECT_EQ(refusal, std::nullopt);
        return;
    }
    EXPECT_EQ(refusal, std::string(c.refusal));
}

// The NUL row gives its length, 5, because a string built from the bare literal would end after
// "Do". "C++" is refused for DOS since one marker is dropped and the "C+" left over would load as
// the Windows program "C"; for Windows the dropped marker is put back, so the same name is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EditorRefusal,
    ::testing::Values(
        RefusalCase{"Plain", {"Doom", "D.EXE", "NONE", false}, nullptr},
        RefusalCase{"LfInTheName",
                    {"Line1\nLine2", "D.EXE", "NONE", false},
                    "A line break cannot be used in the Program Name."},
        RefusalCase{"TrailingLfInTheRunFile",
                    {"Doom", "C:\\DOOM\\DOOM.EXE\n", "NONE", false},
                    "A line break cannot be used in the RUN file name."},
        RefusalCase{"CrInTheSetupFile",
                    {"Doom", "D.EXE", "NO\rNE", true},
                    "A line break cannot be used in the SETUP file name."},
        RefusalCase{"NulInTheName",
                    {std::string("Do\0om", 5), "D.EXE", "NONE", false},
                    "A NUL character cannot be used in the Program Name."},
        RefusalCase{"CaretInTheRunFile",
                    {"Doom", "D.EXE ^x", "NONE", false},
                    "\"^\" cannot be used in the RUN file name."},
        RefusalCase{"TheFirstBoxCounts",
                    {"A^B", "R\n", "S", false},
                    "\"^\" cannot be used in the Program Name."},
        RefusalCase{"DosNameEndingInTwoMarkers",
                    {"C++", "CPP.EXE", "NONE", false},
                    "The Program Name of a DOS program cannot end in \"++\": a name that ends "
                    "in \"+\" is a Windows program's."},
        // One marker is dropped, as the editor always did: Paint+ is Paint.
        RefusalCase{"DosNameEndingInOneMarker", {"Paint+", "P.EXE", "NONE", false}, nullptr},
        RefusalCase{"WindowsNameEndingInTwoMarkers", {"C++", "CPP.EXE", "NONE", true}, nullptr},
        RefusalCase{"TabsAndBlanksAreText", {" \tA ", "\t", " ", false}, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EditorRefusal, UnconvertibleCharacterIsNamed) {
    EXPECT_EQ(UnconvertibleMessage(EditorBox::Setup, "\u03A9"),
              "The SETUP file name holds \"\u03A9\", which the catalogue's code page, "
              "Windows-1252, cannot hold.");
}

// Every entry that Save accepts comes back from the catalogue's text with
// its kind and the name shown as the editor gave it; the names that Save
// refuses are those that would not.
TEST(EditorRefusal, WhatSaveAcceptsComesBackFromTheFile) {
    for (const char* name : {"C", "C+", "C++", "C+++", "+C", "A + B", "Paint+"})
        for (const bool windows : {false, true}) {
            const EditorFields fields{name, "X.EXE", "NONE", windows};
            SCOPED_TRACE(std::string(name) + (windows ? " Windows" : " DOS"));
            Catalogue saved;
            AddEntry(saved, fields);
            Catalogue loaded;
            // Only the text passes from one catalogue to the other, so nothing that the first
            // holds in memory can hide a loss. loadlists has to follow, as it builds the lists
            // from these lines.
            loaded.rawdata.setText(saved.rawdata.text());
            loaded.loadlists();
            // The name to expect lacks one trailing marker, just as Save drops one: "C++" should
            // be shown as "C+".
            const std::string kept = droplast(name, std::string_view(name).ends_with("+") ? 1 : 0);
            const bool comesBack = loaded.names(windows ? EntryKind::Win : EntryKind::Dos) ==
                                   std::vector<std::string_view>{kept};
            // Checks both directions: a refused name that would have come back fails here just
            // like an accepted one that does not.
            EXPECT_EQ(FieldRefusal(fields) == std::nullopt, comesBack);
        }
}

} // namespace
