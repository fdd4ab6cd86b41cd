// The start-up sequence and the exit routine, driven through a view that
// records what the window would do.

#include "launcher/logic/launcher_session.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "tests/launcher_logic/recording_view.h"
#include "tests/support/temp_root.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// Takes a LauncherSession through start-up, change and exit on files under a temporary root, with
// a view that records calls, bar positions, questions and messages and gives prepared answers.
// Startup loads the catalogue and fills the lists before it reads the settings. saveonexit asks
// about saving only while the changed flag is set, and writes the settings whichever answer it
// gets. The flag is cleared when the exit gets through, so a failed write leaves the change there
// for another try.
const char kCatalogue[] = "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                          "Write+\r\nC:\\WINDOWS\\WRITE.EXE\r\nNONE\r\n \r\n";

class Session : public RootTest {
  protected:
    std::filesystem::path Windows() const { return root.driveC() / "WINDOWS"; }
    std::filesystem::path CatalogueFile() const { return Windows() / "games.ini"; }
    std::filesystem::path SettingsFile() const { return Windows() / "tess.ini"; }
    void WriteFiles(const char* catalogue = kCatalogue,
                    const char* settings = ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n") {
        TempRoot::writeFile(CatalogueFile(), catalogue);
        TempRoot::writeFile(SettingsFile(), settings);
    }
    // A change as the editor makes it.
    void Change() {
        // The record line is name^RUN^SETUP. rebuildraw renews the raw lines, which are what gets
        // saved, and loadlists builds the lists from them, so it comes last.
        session.catalogue.addrecord("Zork^C:\\ZORK.EXE^NONE");
        session.catalogue.rebuildraw();
        session.catalogue.loadlists();
        // Without the flag saveonexit asks nothing and leaves the catalogue file as it is.
        session.changed = true;
    }

    LauncherSession session;
    RecordingView view;
};

TEST_F(Session, StartupFillsTheListsThenReadsTheSettings) {
    WriteFiles();
    session.Startup(view);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"shut", "current", "help page", "lists", "repaint"}));
    // Eight lines are loaded, and after line n the bar stands at n * 100 / 8, rounded down: 12
    // after the first, 37 after the third, 100 after the last.
    EXPECT_EQ(view.bar, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100}));
    EXPECT_EQ(session.catalogue.doslist(), std::vector<std::string_view>{"Doom"});
    EXPECT_EQ(session.catalogue.winlist(), std::vector<std::string_view>{"Write"});
    EXPECT_FALSE(session.changed);
    EXPECT_TRUE(view.runClose);
    EXPECT_EQ(session.InstallDirectory(), "C:\\TESS");
    EXPECT_EQ(session.WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(Session, StartupWithoutFilesLoadsNothingAndFailsOnTheSettingsLast) {
    try {
        session.Startup(view);
        FAIL() << "no failure";
    } catch (const win::Failure& failure) {
        // The design's file error, then what it means on this root.
        EXPECT_EQ(failure.what(),
                  "Cannot open file C:\\WINDOWS\\tess.ini.\n\nThe Tessaline 95 is not installed on "
                  "this root, " +
                      root.path().string() +
                      ". Install it with ./run.sh in the suite's sources, or with the installer "
                      "on its media: build/media/tessaline in a build, "
                      "/usr/share/vantorel/media/tessaline from the package");
    }
    // The missing catalogue is no failure: the bar goes to 100 in one step, and the window is
    // repainted before the settings file stops the start-up.
    EXPECT_EQ(view.bar, std::vector<int>{100});
    EXPECT_EQ(view.calls.back(), "repaint");
    EXPECT_FALSE(view.runClose);
    EXPECT_EQ(session.InstallDirectory(), "");
}

TEST_F(Session, ExitWithoutChangesAsksNothingAndWritesOnlyTheSettings) {
    WriteFiles(kCatalogue, ":run\r\nC:\\TESS\r\n");
    session.Startup(view);
    session.saveonexit(view);
    EXPECT_TRUE(view.questions.empty());
    // Start-up ends with "repaint", so this call was made by the exit.
    EXPECT_EQ(view.calls.back(), "help page");
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
    // The file had no ":runc", so the box was read as unchecked; the exit adds the key with that
    // value although nothing was changed.
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n\r\n:runc\r\nfalse\r\n");
}

TEST_F(Session, ExitAnsweredYesSavesOnceAndEmptiesTheBar) {
    WriteFiles();
    session.Startup(view);
    Change();
    // Drops the steps recorded while start-up filled the bar, so that the first position checked
    // below is the first of the exit.
    view.bar.clear();
    // One answer for two runs, because the second must not ask.
    view.answers = {true};
    session.saveonexit(view);
    // The second run, from the close handler, finds nothing changed.
    session.saveonexit(view);
    EXPECT_EQ(view.questions, std::vector<std::string>{"Save Changes?"});
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()),
              "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
              "Write+\r\nC:\\WINDOWS\\WRITE.EXE\r\nNONE\r\n \r\n"
              "Zork\r\nC:\\ZORK.EXE\r\nNONE\r\n \r\n");
    EXPECT_EQ(view.bar.front(), 91); // 11 of 12 lines
    EXPECT_EQ(view.bar.back(), 0);
    EXPECT_FALSE(session.changed);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n");
}

TEST_F(Session, ExitAnsweredNoDropsTheChangesButWritesTheSettings) {
    WriteFiles();
    session.Startup(view);
    Change();
    // Start-up has checked the box from the file. Unchecking it makes the settings write visible
    // while the catalogue stays as it was.
    view.runClose = false;
    view.answers = {false};
    session.saveonexit(view);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n:runc\r\nfalse\r\n");
    EXPECT_FALSE(session.changed);
}

TEST_F(Session, AFailingSaveStopsTheExitAndKeepsTheChange) {
    WriteFiles();
    session.Startup(view);
    Change();
    // Makes the save of the catalogue fail at the moment the file is to be written, after the
    // question has been answered.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\WINDOWS\\games.ini", win::FILE_ATTRIBUTE_READONLY));
    const std::string settingsBefore = TempRoot::readFile(SettingsFile());
    // One answer for each try: the "yes" runs into the read-only file, the "no" lets the second
    // try end.
    view.answers = {true, false};
    EXPECT_THROW(session.saveonexit(view), win::Failure);
    // If the flag were cleared before the save had succeeded, the next try would drop the change
    // without asking.
    EXPECT_TRUE(session.changed);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), settingsBefore);
    // The next try asks again; "no" leaves the catalogue and ends the exit.
    session.saveonexit(view);
    EXPECT_EQ(view.questions.size(), 2u);
    EXPECT_FALSE(session.changed);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
}

TEST_F(Session, AFailingSettingsWriteStopsTheExitAndKeepsTheChange) {
    WriteFiles();
    session.Startup(view);
    Change();
    ASSERT_TRUE(win::SetFileAttributesA("C:\\WINDOWS\\tess.ini", win::FILE_ATTRIBUTE_READONLY));
    view.answers = {false};
    try {
        session.saveonexit(view);
        FAIL() << "no failure";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Cannot create file C:\\WINDOWS\\tess.ini");
    }
    // Even after "no" the flag stays set until the settings are written, because a failure here
    // stops the exit and the change is still in memory.
    EXPECT_TRUE(session.changed);
}

TEST_F(Session, ADamagedCatalogueIsReportedAndKeptBesideTheFirstSave) {
    const std::string damaged = std::string(kCatalogue) + "Half\r\nH.EXE\r\n";
    WriteFiles(damaged.c_str());
    session.Startup(view);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "The catalogue C:\\WINDOWS\\games.ini is damaged from line 9 on: "
                                "the entries from that line on were not loaded.");
    EXPECT_EQ(session.catalogue.rawdata.count(), 8u);

    Change();
    view.answers = {true};
    session.saveonexit(view);
    // Start-up reported only the damage; the backup is made, and its message shown, when a save is
    // about to replace the damaged file.
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[1],
              "The damaged catalogue file is kept unchanged as:\nC:\\WINDOWS\\games.ini.bak");
    EXPECT_EQ(TempRoot::readFile(Windows() / "games.ini.bak"), damaged);
    EXPECT_NE(TempRoot::readFile(CatalogueFile()), damaged);

    // A later save in the same run keeps that copy as it is.
    Change();
    view.answers = {true};
    session.saveonexit(view);
    // No third message: the original was kept by the first save, and the file now on disk is the
    // launcher's own, which must not replace that copy.
    EXPECT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(TempRoot::readFile(Windows() / "games.ini.bak"), damaged);
}

TEST_F(Session, TheBarStepsOncePerPositionThroughEveryPosition) {
    for (int i = 0; i < 1000; ++i)
        session.catalogue.rawdata.add("line");
    session.fillbar(view);
    ASSERT_EQ(view.bar.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(view.bar[static_cast<std::size_t>(i)], i);
    view.bar.clear();
    session.emptybar(view);
    // Emptying begins at 999 of 1000 lines, which is 99, so the positions from 99 down to 0 make
    // 100 calls. The last call is one more 0, which brings the count to 101.
    ASSERT_EQ(view.bar.size(), 101u);
    EXPECT_EQ(view.bar.front(), 99);
    EXPECT_EQ(view.bar[99], 0);
    EXPECT_EQ(view.bar.back(), 0);
}

} // namespace
