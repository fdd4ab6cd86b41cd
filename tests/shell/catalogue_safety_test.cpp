// The catalogue commands keep what the user has: --add refuses what the file
// could not give back as typed, and every damaged catalogue is kept in a
// backup of its own, the user's own backup included.

#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string kCatalogue = "Chess\r\nC:\\CHESS.EXE\r\nnone\r\n \r\n";

fs::path Windows(const TempRoot& root) {
    return root.driveC() / "WINDOWS";
}

struct AddRefusal {
    const char* name;
    QStringList arguments;
    std::string err;
};

void PrintTo(const AddRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class AddRefused : public RootTest, public ::testing::WithParamInterface<AddRefusal> {};

TEST_P(AddRefused, SaysWhyAndLeavesTheCatalogue) {
    TempRoot::writeFile(Windows(root) / "games.ini", kCatalogue);
    const ProgramRun run = RunProgram("launcher", GetParam().arguments, root.path(), root.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
    EXPECT_EQ(TempRoot::readFile(Windows(root) / "games.ini"), kCatalogue);
}

const std::string kMarkerRefused =
    "\"+\" cannot end the Program Name: it marks a Windows program (give --windows instead).\n";

INSTANTIATE_TEST_SUITE_P(
    Shell, AddRefused,
    ::testing::Values(AddRefusal{"LineBreakInTheName",
                                 {"--add", "Line1\nLine2", "--run-file", "C:\\L.EXE"},
                                 "A line break cannot be used in the Program Name.\n"},
                      AddRefusal{"PathWithItsLineBreak",
                                 {"--add", "Doom", "--run-file", "C:\\DOOM\\DOOM.EXE\r\n"},
                                 "A line break cannot be used in the RUN file name.\n"},
                      // "C++" as a DOS entry would come back as the Windows entry "C".
                      AddRefusal{"DosNameEndingInMarkers",
                                 {"--add", "C++", "--run-file", "C:\\CPP.EXE"},
                                 kMarkerRefused},
                      // Stored as "Plus" while the command said it added "Plus+".
                      AddRefusal{"WindowsNameWithTheMarker",
                                 {"--add", "Plus+", "--windows", "--run-file", "C:\\PLUS.EXE"},
                                 kMarkerRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// Two damaged catalogues in a row, with a backup the user made: each
// damaged file gets a backup of its own, and the message names it.
class CatalogueBackups : public RootTest {};

TEST_F(CatalogueBackups, EveryDamagedCatalogueKeepsItsOwnBackup) {
    TempRoot::writeFile(Windows(root) / "games.ini.bak", "my own copy");
    std::vector<std::string> damaged;
    for (const char* name : {"First", "Second"}) {
        damaged.push_back(kCatalogue + name + "\r\n");
        TempRoot::writeFile(Windows(root) / "games.ini", damaged.back());
        const ProgramRun run =
            RunProgram("launcher", {"--add", QString("Added ") + name, "--run-file", "C:\\A.EXE"},
                       root.path(), root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string backup = "games.ini.00" + std::to_string(damaged.size()) + ".bak";
        EXPECT_EQ(run.err, "The catalogue C:\\WINDOWS\\games.ini is damaged from line 5 on: the "
                           "entries from that line on were not loaded.\nThe damaged catalogue "
                           "file is kept unchanged as:\nC:\\WINDOWS\\" +
                               backup + "\n");
    }
    EXPECT_EQ(TempRoot::readFile(Windows(root) / "games.ini.bak"), "my own copy");
    EXPECT_EQ(TempRoot::readFile(Windows(root) / "games.ini.001.bak"), damaged[0]);
    EXPECT_EQ(TempRoot::readFile(Windows(root) / "games.ini.002.bak"), damaged[1]);
}

} // namespace
