// The main window's start-up filling: the script, the title, the three
// fields and the Start Menu folders, and what each failure leaves undone.

#include "platform/drives.h"
#include "platform/ui/directory_entry_list.h"
#include "tests/installer_window/installer_fixture.h"
#include "tests/support/plain_text.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Folders = std::vector<std::string>;

// Host() maps this path to the real folder on disk. The tests also compare it as an exact string
// with the current directory and with a failure message, so its spelling and letter case matter.
constexpr const char* Programs = "C:\\WINDOWS\\Start Menu\\Programs";

// Adds one shared check for the tests in which start-up stops early. It reads the widgets through
// windows, so Start() has to run first.
class StartUp : public InstallerWindowTest {
  protected:
    // Nothing but the script was read: the fields keep their design texts.
    void ExpectNothingFilledAfterTheScript() {
        EXPECT_EQ(Text(windows->main.s->text()), "s");
        EXPECT_EQ(Text(windows->main.d->text()), "d");
        EXPECT_TRUE(windows->main.Label4->text().isEmpty());
        // The item count and the shown text are checked separately because the box can show a text
        // that is none of its items, as a full start does.
        EXPECT_EQ(windows->main.smenu->count(), 0);
        EXPECT_TRUE(windows->main.smenu->currentText().isEmpty());
    }
};

TEST_F(StartUp, FillsEveryFieldFromTheScriptAndTheSystem) {
    MakeFolder(std::string(Programs) + "\\Accessories");
    MakeFolder(std::string(Programs) + "\\Games");
    PutMedia(SampleScript());

    // Start() returns the messages reported on the way, so an empty list means that no step
    // failed.
    EXPECT_TRUE(Start().isEmpty());
    const Tmain& main = windows->main;
    EXPECT_EQ(main.ini.lines(), SampleScript());
    // No title.bmp was put beside the script, so the picture label stays hidden and Label4 carries
    // the title.
    EXPECT_TRUE(main.title->isHidden());
    EXPECT_EQ(Text(main.Label4->text()), "Skyline Pinball");
    EXPECT_EQ(Text(main.s->text()), "C:\\SETUP");
    EXPECT_EQ(Text(main.d->text()), "c:\\program files\\Skyline");
    EXPECT_EQ(Items(*main.smenu), (Folders{"Accessories", "Games"}));
    // The box proposes a folder that is not in its list: the items are Accessories and Games, the
    // text is Skyline.
    EXPECT_EQ(Text(main.smenu->currentText()), "Skyline");
    // Listing the Start Menu folders left the program there.
    EXPECT_EQ(win::GetCurrentDirectoryA(255), Programs);
}

// A title is text from a file: shown literally, never as markup.
TEST_F(StartUp, TitleTextIsShownAsPlainText) {
    std::vector<std::string> script = SampleScript();
    script[2] = kMarkedUpText;
    PutMedia(script);

    EXPECT_TRUE(Start().isEmpty());
    EXPECT_EQ(Text(windows->main.Label4->text()), kMarkedUpText);
    // QLabel::text() gives back the string it was set to, even when the label renders it as
    // markup, so the comparison above could not tell the two apart.
    EXPECT_TRUE(ShowsTextLiterally(*windows->main.Label4));
}

// The status bar is a bar of its own along the bottom, 19 high, drawn over
// the background picture.
TEST_F(StartUp, StatusBarRunsAlongTheBottomOverThePicture) {
    PutMedia(SampleScript());
    ASSERT_TRUE(Start().isEmpty());
    const Tmain& main = windows->main;
    const QWidget& bar = *main.StatusBar1;
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.geometry(), QRect(0, main.height() - 19, main.width(), 19));

    // grab() paints the window together with its child widgets, so a background drawn over the bar
    // would show in these pixels.
    const QImage shot = windows->main.grab().toImage();
    const std::string face = bar.palette().color(QPalette::Window).name().toStdString();
    // The bar covers the rows from height - 19 to height - 1; the samples lie two rows inside each
    // edge, near the left end and in the middle.
    for (int x : {2, main.width() / 2})
        for (int y : {main.height() - 17, main.height() - 3})
            EXPECT_EQ(shot.pixelColor(x, y).name().toStdString(), face) << x << "," << y;
}

TEST_F(StartUp, TitlePictureTakesThePlaceOfTheTitleText) {
    PutMedia(SampleScript());
    QImage picture(40, 20, QImage::Format_RGB888);
    // A new QImage holds uninitialised pixels until it is filled.
    picture.fill(Qt::red);
    // Saving does not create folders, so the media must be in place first. A failed save has to
    // end the test here, since the start would then take the path without a picture.
    ASSERT_TRUE(
        picture.save(QString::fromStdString((Host("C:\\SETUP") / "title.bmp").string()), "BMP"));

    EXPECT_TRUE(Start().isEmpty());
    const Tmain& main = windows->main;
    EXPECT_FALSE(main.title->isHidden());
    // The picture keeps its own 40 by 20 pixels, while the label keeps its larger area.
    EXPECT_EQ(main.title->pixmap().size(), QSize(40, 20));
    EXPECT_EQ(main.title->geometry(), QRect(24, 24, 385, 145));
    EXPECT_TRUE(main.Label4->text().isEmpty());
    EXPECT_EQ(Text(main.s->text()), "C:\\SETUP");
    EXPECT_EQ(Text(main.smenu->currentText()), "Skyline");
}

// The script is looked for in the current directory, which is why the test enters an empty folder
// and expects that folder's path in the message.
TEST_F(StartUp, MissingScriptIsReportedAndNothingElseIsFilled) {
    MakeFolder("C:\\EMPTY");
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\EMPTY"));

    EXPECT_EQ(Start(), QStringList{"Cannot open file C:\\EMPTY\\setup.ini."});
    ExpectNothingFilledAfterTheScript();
    EXPECT_EQ(windows->main.ini.count(), 0u);
}

// The script is loaded before the picture, so its lines are there although the fields are not. The
// current directory is still the media folder, because the Start Menu was never entered.
TEST_F(StartUp, InvalidTitlePictureStopsTheFillingAfterIt) {
    PutMedia(SampleScript());
    TempRoot::writeFile(Host("C:\\SETUP") / "title.bmp", "not a picture");

    EXPECT_EQ(Start(), QStringList{"Bitmap image is not valid."});
    ExpectNothingFilledAfterTheScript();
    EXPECT_EQ(windows->main.ini.lines(), SampleScript());
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP");
}

TEST_F(StartUp, ShortScriptIsReportedAndNothingElseIsFilled) {
    PutMedia({"\\Skyline", "Skyline", "Skyline Pinball"});

    EXPECT_EQ(Start(), QStringList{"C:\\SETUP\\setup.ini has 3 lines; a setup script needs at "
                                   "least 5 (lines 0 to 4)."});
    ExpectNothingFilledAfterTheScript();
}

// The source and destination are filled before the Start Menu is entered, so they survive this
// failure. The box's text comes after the listing and is therefore missing too.
TEST_F(StartUp, MissingProgramsFolderLeavesTheFolderBoxEmpty) {
    PutMedia(SampleScript());
    fs::remove_all(Host(Programs));

    EXPECT_EQ(Start(), QStringList{QString("Cannot enter folder %1.").arg(Programs)});
    const Tmain& main = windows->main;
    EXPECT_EQ(Text(main.s->text()), "C:\\SETUP");
    EXPECT_EQ(Text(main.d->text()), "c:\\program files\\Skyline");
    EXPECT_EQ(main.smenu->count(), 0);
    EXPECT_TRUE(main.smenu->currentText().isEmpty());
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP");
}

// C:\SETUP is shown without a closing backslash, but a root needs its own: D: alone would mean the
// current folder on that drive.
TEST_F(StartUp, StartedFromADriveRootTheSourceKeepsItsBackslash) {
    PutMedia(SampleScript(), "D:\\");
    EXPECT_TRUE(Start().isEmpty());
    EXPECT_EQ(Text(windows->main.s->text()), "D:\\");
}

// One layout of the Programs folder and the items expected from it, in display order. The name
// becomes part of the test's name, so it may hold only letters and digits.
struct ProgramsCase {
    const char* name;
    Folders folders; // created under Programs
    Folders files;   // created under Programs
    Folders listed;
};

// GoogleTest finds this by argument lookup and prints the name instead of the bytes of the struct.
void PrintTo(const ProgramsCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramsFolder : public InstallerWindowTest,
                       public ::testing::WithParamInterface<ProgramsCase> {};

TEST_P(ProgramsFolder, ListsTheVisibleSubfoldersInSortedOrder) {
    for (const std::string& folder : GetParam().folders)
        MakeFolder(std::string(Programs) + "\\" + folder);
    for (const std::string& file : GetParam().files)
        TempRoot::writeFile(Host(Programs) / file, "x");
    PutMedia(SampleScript());

    EXPECT_TRUE(Start().isEmpty());
    EXPECT_EQ(Items(*windows->main.smenu), GetParam().listed);
    // The proposed text does not depend on the listing; it is the same when the box has no items.
    EXPECT_EQ(Text(windows->main.smenu->currentText()), "Skyline");
    // The hidden entry list holds the folder itself and its parent first.
    const auto& entries = windows->main.smenubox->Entries();
    // Stops the test before the two index accesses below if the list is too short.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "[.]");
    EXPECT_EQ(entries[1], "[..]");
}

// The order ignores letter case: by byte values "Games" would come before "accessories". Names
// with a leading dot count as hidden, and the file Games.lnk adds no second entry beside the
// folder Games. A folder with nothing to list is no failure.
INSTANTIATE_TEST_SUITE_P(
    StartUp, ProgramsFolder,
    ::testing::Values(ProgramsCase{"Empty", {}, {}, {}},
                      ProgramsCase{"HiddenAndFilesLeftOut",
                                   {".x", "zeta", "Games", "accessories", "Main Group"},
                                   {"readme.txt", "Games.lnk"},
                                   {"accessories", "Games", "Main Group", "zeta"}},
                      ProgramsCase{"OnlyHidden", {".config"}, {"notes.txt"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DestinationCase {
    const char* name;
    const char* line0;
    const char* destination;
};

void PrintTo(const DestinationCase& c, std::ostream* out) {
    *out << c.name;
}

class DefaultDestination : public InstallerWindowTest,
                           public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DefaultDestination, IsProgramFilesFollowedByLine0AsWritten) {
    std::vector<std::string> script = SampleScript();
    script[0] = GetParam().line0;
    PutMedia(script);
    EXPECT_TRUE(Start().isEmpty());
    EXPECT_EQ(Text(windows->main.d->text()), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(StartUp, DefaultDestination,
                         ::testing::Values(DestinationCase{"LeadingBackslash", "\\Skyline",
                                                           "c:\\program files\\Skyline"},
                                           DestinationCase{"Spaces", "\\Sky Line ",
                                                           "c:\\program files\\Sky Line "},
                                           DestinationCase{"TwoDeep", "\\Games\\Skyline",
                                                           "c:\\program files\\Games\\Skyline"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
