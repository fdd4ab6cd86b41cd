// The launcher's files: the settings keys read and rewritten, the catalogue
// read and written line for line, and a damaged catalogue.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/launcher_files.h"
#include "platform/failure.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The code under test gets these Windows paths; File() in the fixtures gives the host path of the
// same file below the temporary drive C.
const std::string kSettings = "C:\\WINDOWS\\tess.ini";
const std::string kCatalogue = "C:\\WINDOWS\\games.ini";

struct SettingsCase {
    const char* label;
    const char* before;
    bool runClose;                // the box after reading
    const char* installDirectory; // after reading
    bool written;                 // the box when the file is written
    const char* after;
};

// RootTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class SettingsKeys : public ::testing::WithParamInterface<SettingsCase>, public RootTest {
  protected:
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

// A key counts only as an exact line: "  :runc" and ":RUNC" are kept but not recognised, and an
// empty line, :runc and the value are then appended. A :runc on the last line has no value and
// reads as unchecked, yet the write puts the value below it instead of adding a second key. With
// two :runc keys only the first value is read and changed. Line ends come out as CR LF even where
// the file had LF.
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
    // The list passed in is empty, yet :run and C:\TESS survive, so WriteSettings takes the lines
    // from the file. It finds no :runc and appends an empty line, the key and the value.
    WriteSettings(kSettings, ini, true);
    EXPECT_EQ(TempRoot::readFile(file), ":run\r\nC:\\TESS\r\n\r\n:runc\r\ntrue\r\n");
    // Now the key is there: both writes replace the line below it, and the file stays at five
    // lines.
    WriteSettings(kSettings, ini, false);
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
    // With no file to take lines from, the three appended lines are the whole file, the empty one
    // first.
    WriteSettings(kSettings, ini, false);
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "WINDOWS" / "tess.ini"), "\r\n:runc\r\nfalse\r\n");
}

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
    // The last separator has no line break and still counts: four entries of four lines.
    EXPECT_EQ(catalogue.rawdata.count(), 16u);
    // loadlists sorts the entries into the DOS and Windows lists, and rebuildraw merges them by
    // name, with a capital first letter, back into rawdata. Without these two calls the save would
    // keep the order of the file.
    catalogue.loadlists();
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
    EXPECT_FALSE(LoadCatalogue(kCatalogue, catalogue.rawdata));
    EXPECT_EQ(catalogue.rawdata.lines(), std::vector<std::string>{"kept"});

    // The single line "kept" is no group of four, so the list is emptied before loadlists walks
    // it.
    catalogue.rawdata.clear();
    catalogue.loadlists();
    catalogue.rebuildraw();
    catalogue.rawdata.saveToFile(kCatalogue);
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(TempRoot::readFile(File()), "");
}

// The bytes are a std::string because some cases contain NUL bytes, at which a const char* would
// end. damagedLine is counted from 1 and names the first line of the damaged group, not the line
// with the fault.
struct DamageCase {
    const char* label;
    std::string bytes;
    std::size_t entriesLoaded;
    std::size_t damagedLine; // 0: not damaged
};

class DamagedCatalogue : public ::testing::WithParamInterface<DamageCase>, public CatalogueFile {};

TEST_P(DamagedCatalogue, LoadsTheEntriesBeforeTheDamage) {
    const DamageCase& c = GetParam();
    TempRoot::writeFile(File(), c.bytes);
    Catalogue catalogue;
    const auto damage = LoadCatalogue(kCatalogue, catalogue.rawdata);
    catalogue.loadlists();
    EXPECT_EQ(catalogue.doslist().size() + catalogue.winlist().size(), c.entriesLoaded);
    if (c.damagedLine == 0) {
        EXPECT_FALSE(damage);
        return;
    }
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->line, c.damagedLine);
    // The result carries the whole file, NUL bytes and what follows them included, although only
    // part of it was loaded.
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
        DamageCase{"NulInTheLastLineWithoutBreak", "A\r\nA.EXE\r\nNO\0NE"s, 0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CatalogueMessages, NameTheFileAndTheLine) {
    EXPECT_EQ(DamageMessage(kCatalogue, 9),
              "The catalogue C:\\WINDOWS\\games.ini is damaged from line 9 on: the entries from "
              "that line on were not loaded.");
    EXPECT_EQ(BackupMessage(BackupPath(kCatalogue)),
              "The damaged catalogue file is kept unchanged as:\nC:\\WINDOWS\\games.ini.bak");
}

} // namespace
