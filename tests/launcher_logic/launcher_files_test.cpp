// The launcher's files: the settings keys read and rewritten, the catalogue
// read and written line for line, and a damaged catalogue.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_editor.h"
#include "launcher/logic/launcher_files.h"
#include "platform/failure.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

using namespace std::string_literals;

// Puts files with known bytes under a temporary drive C, runs the settings and catalogue code on
// them by their Windows paths and compares the bytes, lines or entries that result. Settings are
// read and then rewritten, and keys are matched line by line. A catalogue goes from its bytes
// through LoadCatalogue into rawdata, from there through loadlists and rebuildraw, and out again
// with saveToFile. Where the load reports damage, the original bytes it hands back are what
// KeepDamagedOriginal writes under a name not yet taken.
const std::string kSettings = "C:\\WINDOWS\\tess.ini";
const std::string kCatalogue = "C:\\WINDOWS\\games.ini";

struct SettingsCase {
    const char* label;
    const char* before;
    bool runClose;                // the box after reading
    const char* installDirectory; // after reading
    bool written;                 // the box when the file is written
    // The whole file, byte for byte: each line ends in CR LF here, even where the file before had
    // a bare LF or no break at its end.
    const char* after;
};

// RootTest already brings the gtest base class, so the rows come in through WithParamInterface;
// TestWithParam would add that base a second time.
class SettingsKeys : public ::testing::WithParamInterface<SettingsCase>, public RootTest {
  protected:
    // The host's path of the file that kSettings names by its Windows path; the two must go on
    // naming the same file.
    std::filesystem::path File() const { return root.driveC() / "WINDOWS" / "tess.ini"; }
};

TEST_P(SettingsKeys, AreReadAndRewrittenByTheirRules) {
    const SettingsCase& c = GetParam();
    TempRoot::writeFile(File(), c.before);
    LineList ini;
    const LauncherSettings settings = ReadSettings(kSettings, ini);
    EXPECT_EQ(settings.runClose, c.runClose);
    EXPECT_EQ(settings.installDirectory, c.installDirectory);
    WriteSettings(kSettings, ini, c.written);
    EXPECT_EQ(TempRoot::readFile(File()), c.after);
}

// A key has to be the whole line, in lower case and without blanks before it, and its value is the
// line after it. Writing replaces the line after the first ":runc". Where no line matches, an
// empty line, the key and the value are added at the end. A ":runc" on the last line has no value:
// it reads as unchecked, and the write adds just the value below it.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsKeys,
    ::testing::Values(
        SettingsCase{"TrueChecksTheBox", ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n", true, "C:\\TESS",
                     false, ":run\r\nC:\\TESS\r\n:runc\r\nfalse\r\n"},
        SettingsCase{"CapitalTrueDoesNot", ":runc\nTRUE\n", false, "", true, ":runc\r\ntrue\r\n"},
        SettingsCase{"OnlyTheFirstOfTwoCounts", ":runc\r\nfalse\r\n:runc\r\ntrue\r\n", false, "",
                     true, ":runc\r\ntrue\r\n:runc\r\ntrue\r\n"},
        SettingsCase{
            "UnknownLinesKeptInOrder", "[Tess]\r\n:run\r\nC:\\T\r\nkeep me\r\n  :runc\r\n:RUNC\r\n",
            false, "C:\\T", true,
            "[Tess]\r\n:run\r\nC:\\T\r\nkeep me\r\n  :runc\r\n:RUNC\r\n\r\n:runc\r\ntrue\r\n"},
        SettingsCase{"RunDoesNotMatchRunc", ":runc\r\ntrue\r\n", true, "", true,
                     ":runc\r\ntrue\r\n"},
        SettingsCase{"AnEmptyInstallDirectory", ":run\r\n\r\n", false, "", false,
                     ":run\r\n\r\n\r\n:runc\r\nfalse\r\n"},
        SettingsCase{"RuncOnTheLastLineIsAbsent", ":run\r\nC:\\T\r\n:runc", false, "C:\\T", true,
                     ":run\r\nC:\\T\r\n:runc\r\ntrue\r\n"},
        SettingsCase{"RunOnTheLastLineIsAbsent", ":runc\r\ntrue\r\n:run\r\n", true, "", true,
                     ":runc\r\ntrue\r\n:run\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RootTest, SettingsWithoutRuncGainThreeLinesOnceThenChangeInPlace) {
    const auto file = root.driveC() / "WINDOWS" / "tess.ini";
    TempRoot::writeFile(file, ":run\nC:\\TESS\n");
    LineList ini;
    // The list is still empty here, yet ":run" and its value survive the write: WriteSettings
    // takes in the lines of the file itself.
    WriteSettings(kSettings, ini, true);
    EXPECT_EQ(TempRoot::readFile(file), ":run\r\nC:\\TESS\r\n\r\n:runc\r\ntrue\r\n");
    WriteSettings(kSettings, ini, false);
    // Repeated with the same value, so that a write that added its three lines again would show in
    // the file.
    WriteSettings(kSettings, ini, false);
    EXPECT_EQ(TempRoot::readFile(file), ":run\r\nC:\\TESS\r\n\r\n:runc\r\nfalse\r\n");
}

TEST_F(RootTest, AMissingSettingsFileCannotBeReadAndIsMadeOnWrite) {
    LineList ini;
    try {
        ReadSettings(kSettings, ini);
        FAIL() << "no failure";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Cannot open file C:\\WINDOWS\\tess.ini");
    }
    // A missing file is taken as one without lines, so the result is just the added group: an
    // empty line, the key and the value.
    WriteSettings(kSettings, ini, false);
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "WINDOWS" / "tess.ini"), "\r\n:runc\r\nfalse\r\n");
}

// Holds what the round trip, the backup tests and, through DamagedCatalogue, the damage rows
// share: the host's path of the file that kCatalogue names.
class CatalogueFile : public RootTest {
  protected:
    std::filesystem::path File() const { return root.driveC() / "WINDOWS" / "games.ini"; }
};

TEST_F(CatalogueFile, RoundTripsWithCrLfInMergedOrder) {
    // LF-only line ends and no break after the last line.
    TempRoot::writeFile(File(), "zork\nZ.EXE\nNONE\n \n"
                                "Paint+\nP.EXE\nNONE\n \n"
                                "alpha\nA.EXE\nA\\SETUP.EXE\n \n"
                                "Write+\nW.EXE\nNONE\n ");
    Catalogue catalogue;
    EXPECT_FALSE(LoadCatalogue(kCatalogue, catalogue.rawdata));
    // Four entries of four lines each: name, RUN, SETUP and separator. The last separator has no
    // line break after it and still counts as a line.
    EXPECT_EQ(catalogue.rawdata.count(), 16u);
    catalogue.loadlists();
    // Loading and rebuilding together order the entries by name across both kinds and give each
    // name a capital first letter: "zork", first in the file, ends up last as "Zork".
    catalogue.rebuildraw();
    catalogue.rawdata.saveToFile(kCatalogue);
    // The Windows entry Paint stands between the DOS entries Alpha and Zork.
    EXPECT_EQ(TempRoot::readFile(File()), "Alpha\r\nA.EXE\r\nA\\SETUP.EXE\r\n \r\n"
                                          "Paint+\r\nP.EXE\r\nNONE\r\n \r\n"
                                          "Write+\r\nW.EXE\r\nNONE\r\n \r\n"
                                          "Zork\r\nZ.EXE\r\nNONE\r\n \r\n");
}

TEST_F(CatalogueFile, EmptyIsWrittenAsNoBytesAndAMissingFileLeavesTheListAlone) {
    Catalogue catalogue;
    catalogue.rawdata.add("kept");
    // Unlike ReadSettings, which throws for a missing file, this load reports neither a failure
    // nor damage. The line put in beforehand would be gone if the load had cleared the list.
    EXPECT_FALSE(LoadCatalogue(kCatalogue, catalogue.rawdata));
    EXPECT_EQ(catalogue.rawdata.lines(), std::vector<std::string>{"kept"});

    catalogue.rawdata.clear();
    catalogue.loadlists();
    catalogue.rebuildraw();
    catalogue.rawdata.saveToFile(kCatalogue);
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(TempRoot::readFile(File()), "");
}

struct DamageCase {
    const char* label;
    // A std::string and not a char pointer, so that the rows written with the s suffix can carry
    // NUL bytes and what follows them.
    std::string bytes;
    // DOS and Windows entries together.
    std::size_t entriesLoaded;
    // Counted from 1, and the first line of the damaged group rather than the line at fault: 5 for
    // the second group, 9 for the third.
    std::size_t damagedLine; // 0: not damaged
};

class DamagedCatalogue : public ::testing::WithParamInterface<DamageCase>, public CatalogueFile {};

TEST_P(DamagedCatalogue, LoadsTheEntriesBeforeTheDamage) {
    const DamageCase& c = GetParam();
    TempRoot::writeFile(File(), c.bytes);
    Catalogue catalogue;
    const auto damage = LoadCatalogue(kCatalogue, catalogue.rawdata);
    // loadlists is told nothing of the damage, so the count is right only if LoadCatalogue has
    // left the entries before the damage, and no others, in rawdata.
    catalogue.loadlists();
    EXPECT_EQ(catalogue.doslist().size() + catalogue.winlist().size(), c.entriesLoaded);
    if (c.damagedLine == 0) {
        EXPECT_FALSE(damage);
        return;
    }
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->line, c.damagedLine);
    // The bytes handed back are the whole file, with the entries that did load and whatever
    // follows a NUL, because the backup is made from them.
    EXPECT_EQ(damage->original, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCatalogue,
    ::testing::Values(
        DamageCase{"LastSeparatorMissing", "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE", 2, 0},
        DamageCase{"LastGroupCutAfterItsRun", "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\n", 1, 5},
        DamageCase{"LastGroupOnlyAName", "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\n", 1, 5},
        DamageCase{
            "EmptyNameInTheMiddle",
            "A\r\nA.EXE\r\nNONE\r\n \r\n\r\nX.EXE\r\nNONE\r\n \r\nC\r\nC.EXE\r\nNONE\r\n \r\n", 1,
            5},
        DamageCase{"EmptyFirstName", "\r\nX.EXE\r\nNONE\r\n \r\n", 0, 1},
        // Reading stops at a NUL byte: the group it cuts and all after it
        // are damage, not a shorter catalogue.
        DamageCase{
            "NulInTheSecondName",
            "A\r\nA.EXE\r\nNONE\r\n \r\nB\0X\r\nB.EXE\r\nNONE\r\n \r\nC\r\nC.EXE\r\nNONE\r\n \r\n"s,
            1, 5},
        DamageCase{"NulInTheFirstRun", "A\r\nA.\0EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE\r\n \r\n"s,
                   0, 1},
        DamageCase{"NulInASeparator", "A\r\nA.EXE\r\nNONE\r\n \0\r\nB\r\nB.EXE\r\nNONE\r\n \r\n"s,
                   1, 5},
        DamageCase{"NulStartingAGroup", "A\r\nA.EXE\r\nNONE\r\n \r\n\0B\r\nB.EXE\r\nNONE\r\n \r\n"s,
                   1, 5},
        DamageCase{"NulAfterTheLastGroup", "A\r\nA.EXE\r\nNONE\r\n \r\n\0\0\0"s, 1, 5},
        DamageCase{"NulInTheLastLineWithoutBreak", "A\r\nA.EXE\r\nNO\0NE"s, 0, 1},
        // A line missing in the middle shifts every later line: the group
        // whose separator line holds text is where the damage shows.
        DamageCase{"SecondEntryLacksItsSeparator",
                   "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE\r\n"
                   "C\r\nC.EXE\r\nNONE\r\n \r\nD\r\nD.EXE\r\nNONE\r\n \r\n",
                   1, 5},
        DamageCase{"SecondEntryLacksItsSetup",
                   "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\n \r\n"
                   "C\r\nC.EXE\r\nNONE\r\n \r\nD\r\nD.EXE\r\nNONE\r\n \r\n",
                   1, 5},
        DamageCase{"ThirdEntryLacksItsName",
                   "A\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE\r\n \r\n"
                   "C.EXE\r\nNONE\r\n \r\nD\r\nD.EXE\r\nNONE\r\n \r\n",
                   2, 9},
        DamageCase{"FirstEntryLacksItsName", "A.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE\r\n \r\n", 0,
                   1},
        DamageCase{"AnExtraLineInTheMiddle",
                   "A\r\nA.EXE\r\nA.EXE\r\nNONE\r\n \r\nB\r\nB.EXE\r\nNONE\r\n \r\n", 0, 1},
        // What a hand-edited file may hold as its separator.
        DamageCase{"EmptyAndTabSeparators",
                   "A\r\nA.EXE\r\nNONE\r\n\r\nB\r\nB.EXE\r\nNONE\r\n \t \r\n", 2, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Whatever the launcher writes loads clean: random entries that the
// editor's Save accepts (blanks, tabs, markers, Windows-1252 letters, names
// that look like paths), added and saved as the window adds and saves them.
TEST_F(CatalogueFile, WhatTheLauncherWritesIsNeverDamaged) {
    // The seed is fixed and the numbers are used without a distribution class, so the same entries
    // come up on each run and a failing round can be repeated.
    std::mt19937 random(20261218);
    const auto text = [&random] {
        // The pieces from \x80 up are single Windows-1252 bytes, not UTF-8. None of the pieces
        // holds a line break, a NUL or "^", but a DOS name such as "a++" can still come up, which
        // Save refuses.
        static const char* const pieces[] = {" ",    "\t",   "+",   "C:\\GAMES\\A.EXE",
                                             "NONE", "none", "a",   "Z",
                                             "\xE9", "\x80", "  ",  "-",
                                             ".",    "\xA0", "\x7F"};
        std::string result;
        // Joins up to three pieces, or none, so empty boxes come up too and have to be filtered
        // out below.
        for (std::size_t n = random() % 4; n > 0; --n)
            result += pieces[random() % std::size(pieces)];
        return result;
    };
    for (int round = 0; round < 60; ++round) {
        Catalogue saved;
        for (std::size_t i = random() % 40; i > 0; --i) {
            // Parts in braces are evaluated from left to right, which keeps the calls to random in
            // a fixed order; as arguments in parentheses their order would be left to the
            // compiler.
            const EditorFields fields{text(), text(), text(), random() % 2 == 0};
            // The test's promise covers only entries that pass both checks; an empty name, for
            // one, would load as damage.
            if (!FindMissing(fields).any() && !FieldRefusal(fields))
                AddEntry(saved, fields);
        }
        // Saved without a call to rebuildraw: AddEntry has to leave rawdata in the form that the
        // file needs.
        saved.rawdata.saveToFile(kCatalogue);
        Catalogue loaded;
        const auto damage = LoadCatalogue(kCatalogue, loaded.rawdata);
        // gtest evaluates the streamed text only when the assertion fails, so damage->line is read
        // only when there is damage.
        ASSERT_FALSE(damage) << "round " << round << ", line " << damage->line << " of\n"
                             << TempRoot::readFile(File());
        EXPECT_EQ(loaded.rawdata.lines(), saved.rawdata.lines()) << "round " << round;
    }
}

// Each damaged original goes to a name of its own: a backup already there,
// the user's own included, is never written over, nor is what a link of a
// backup's name points to.
TEST_F(CatalogueFile, EveryDamagedOriginalKeepsABackupOfItsOwn) {
    const auto windows = root.driveC() / "WINDOWS";
    TempRoot::writeFile(windows / "games.ini.bak", "made by hand");
    std::filesystem::create_directory(windows / "games.ini.002.bak");
    const auto outside = root.path() / "outside.txt";
    // The link points to a file that does not exist. A check that follows links would take the
    // name for free, and writing to it would then create outside.txt.
    std::filesystem::create_symlink(outside, windows / "games.ini.003.bak");

    std::vector<std::string> kept;
    for (const std::string original : {"first\r\n", "second\r\n", "third\r\n"}) {
        std::optional<std::string> damaged = original;
        const auto backup = KeepDamagedOriginal(kCatalogue, damaged);
        ASSERT_TRUE(backup);
        // The optional is emptied once its bytes are on disk, which marks that nothing is left to
        // keep.
        EXPECT_FALSE(damaged) << "kept once";
        kept.push_back(*backup);
        // "C:\WINDOWS\" is 11 characters long, so the rest is the bare file name to look up in the
        // host's folder.
        EXPECT_EQ(TempRoot::readFile(windows / std::string(*backup).substr(11)), original);
    }
    // The plain ".bak" is taken by the file, so numbering begins: 001 is free for the first
    // original, 002 is the folder and 003 the link, so the second gets 004 and the third, with 004
    // now in use, 005.
    EXPECT_EQ(kept, (std::vector<std::string>{"C:\\WINDOWS\\games.ini.001.bak",
                                              "C:\\WINDOWS\\games.ini.004.bak",
                                              "C:\\WINDOWS\\games.ini.005.bak"}));
    EXPECT_EQ(TempRoot::readFile(windows / "games.ini.bak"), "made by hand");
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_symlink(windows / "games.ini.003.bak"));
}

TEST_F(CatalogueFile, ABackupThatCannotBeWrittenIsAFileError) {
    std::optional<std::string> damaged = "bytes";
    try {
        // The plain ".bak" name is tried first, and failing to create it does not count as the
        // name being in use: the error names that file and no numbered one.
        KeepDamagedOriginal("C:\\NO SUCH FOLDER\\games.ini", damaged);
        FAIL() << "no failure";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Cannot create file C:\\NO SUCH FOLDER\\games.ini.bak");
    }
    // A failed backup must not empty the optional, or the original bytes would be lost to a later
    // try.
    EXPECT_TRUE(damaged) << "still to be kept";
}

TEST(CatalogueMessages, BackupNamesSortInTheOrderTheyAreTaken) {
    std::vector<std::string> names;
    // The number is padded to three digits, so 002 sorts before 010; unpadded, 10 would come
    // before 2.
    for (std::size_t number : {1, 2, 10, 999})
        names.push_back(BackupPath(kCatalogue, number));
    EXPECT_EQ(names.front(), "C:\\WINDOWS\\games.ini.001.bak");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(CatalogueMessages, NameTheFileAndTheLine) {
    EXPECT_EQ(DamageMessage(kCatalogue, 9),
              "The catalogue C:\\WINDOWS\\games.ini is damaged from line 9 on: the entries from "
              "that line on were not loaded.");
    // Without a number BackupPath gives the plain ".bak" name, the one tried before the numbered
    // ones.
    EXPECT_EQ(BackupMessage(BackupPath(kCatalogue)),
              "The damaged catalogue file is kept unchanged as:\nC:\\WINDOWS\\games.ini.bak");
}

} // namespace
