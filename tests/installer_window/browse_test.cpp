// The two browse buttons and the folder picker: the drive preselection, the
// destination preset to c:\, Select and Cancel, and the program's current
// directory that the picker moves.

#include "platform/drives.h"
#include "platform/ui/directory_list.h"
#include "platform/ui/drive_box.h"
#include "tests/installer_window/installer_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Where the start-up filling left the program's current directory.
constexpr const char* kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";

// Picks the main window's path field a case works on. FieldOf and ButtonOf must agree: Source
// pairs s with SpeedButton1, Destination pairs d with SpeedButton3.
enum class Field { Source, Destination };

class Browse : public InstallerWindowTest {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can count
    // on a start-up that showed no error box.
    void SetUp() override {
        PutMedia(SampleScript());
        ASSERT_TRUE(Start().isEmpty());
    }

    QLineEdit* FieldOf(Field field) const {
        return field == Field::Source ? windows->main.s : windows->main.d;
    }
    QToolButton* ButtonOf(Field field) const {
        return field == Field::Source ? windows->main.SpeedButton1 : windows->main.SpeedButton3;
    }
};

struct BrowseCase {
    const char* name;
    Field field;
    const char* typed; // the field's text before browsing
    const char* enter; // a subfolder the user opens in the picker, or none
    bool select;       // Select, or else Cancel
    // Compared with main.var1 after the browse. It is the field's first character with its case
    // kept, so "d:\\data" gives "d" and "\\\\server\\share" gives a backslash; an empty field
    // gives "c".
    const char* preselected;
    const char* opensAt; // the picker's folder when it shows
    const char* result;  // the field afterwards
    // Can differ from the picker's folder: with an empty field the picker shows C:\SETUP while the
    // current directory stays in the Start Menu's Programs folder.
    const char* current; // the program's current directory afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const BrowseCase& c, std::ostream* out) {
    *out << c.name;
}

class BrowseField : public Browse, public ::testing::WithParamInterface<BrowseCase> {};

// The click on the browse button returns once the picker has closed, so the answer is registered
// before it, and what holds only while the picker shows is captured inside the answer.
TEST_P(BrowseField, FollowsTheUsersChoice) {
    const BrowseCase& c = GetParam();
    Tmain& main = windows->main;
    QLineEdit* field = FieldOf(c.field);
    QLineEdit* other = FieldOf(c.field == Field::Source ? Field::Destination : Field::Source);
    field->setText(c.typed);
    // Read after the typed text is set and before the click, so the later comparison shows what
    // the browse alone did to the other field.
    const QString otherText = other->text();

    std::string opensAt;
    bool mainHidden = false;
    WhenPickerShows([&](TOpen& picker) {
        mainHidden = !main.isVisible();
        // Taken before the double click below; afterwards the list would give the subfolder
        // instead of the folder the picker opened at.
        opensAt = picker.dir->Directory();
        // An empty string means that no subfolder is opened, so the test is on its first
        // character, not on the pointer.
        if (*c.enter)
            DoubleClickRow(*picker.dir, c.enter);
        QTest::mouseClick(c.select ? picker.Button1 : picker.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(c.field), Qt::LeftButton);

    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(windows->Open.isVisible());
    EXPECT_EQ(Text(main.var1->text()), c.preselected);
    EXPECT_EQ(opensAt, c.opensAt);
    // The picker leaves its answer in its own var1, "s" for Select and "c" for Cancel.
    EXPECT_EQ(Text(windows->Open.var1->text()), c.select ? "s" : "c");
    EXPECT_EQ(Text(field->text()), c.result);
    EXPECT_EQ(other->text(), otherText);
    // Cancel keeps the field but does not take back the move: after opening APPS and cancelling,
    // the field still reads D:\data while the current directory is D:\APPS.
    EXPECT_EQ(win::GetCurrentDirectoryA(255), c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Browse, BrowseField,
    ::testing::Values(
        BrowseCase{"SourceRootOfAnotherDrive", Field::Source, "D:\\data", "", true, "D", "D:\\",
                   "D:\\", "D:\\"},
        BrowseCase{"DestinationRootOfAnotherDrive", Field::Destination, "D:\\GAMES\\Skyline", "",
                   true, "D", "D:\\", "D:\\Skyline", "D:\\"},
        BrowseCase{"SourceSubfolder", Field::Source, "d:\\data", "APPS", true, "d", "D:\\",
                   "D:\\APPS", "D:\\APPS"},
        BrowseCase{"DestinationSubfolder", Field::Destination, "D:\\GAMES\\Skyline", "APPS", true,
                   "D", "D:\\", "D:\\APPS\\Skyline", "D:\\APPS"},
        BrowseCase{"DestinationOnDriveCStartsAtItsRoot", Field::Destination,
                   "c:\\program files\\Skyline", "", true, "c", "C:\\", "C:\\Skyline", "C:\\"},
        BrowseCase{"SourceCancelledAfterMoving", Field::Source, "D:\\data", "APPS", false, "D",
                   "D:\\", "D:\\data", "D:\\APPS"},
        BrowseCase{"DestinationCancelledAfterMoving", Field::Destination, "D:\\GAMES\\Skyline",
                   "APPS", false, "D", "D:\\", "D:\\GAMES\\Skyline", "D:\\APPS"},
        BrowseCase{"EmptySourceStaysWhereThePickerWas", Field::Source, "", "", true, "c",
                   "C:\\SETUP", "C:\\SETUP", kPrograms},
        BrowseCase{"EmptyDestinationIsNotMovedToTheRoot", Field::Destination, "", "", true, "c",
                   "C:\\SETUP", "C:\\SETUP\\Skyline", kPrograms},
        // A field that names no drive preselects none: the picker stays put.
        BrowseCase{"NetworkPathNamesNoDrive", Field::Source, "\\\\server\\share", "", true, "\\",
                   "C:\\SETUP", "C:\\SETUP", kPrograms}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive box and the folder list can disagree. The destination field names D and the box is on
// D from the first browse, yet the list opens at C:\, and Select builds the result from the list's
// folder: C:\Skyline.
TEST_F(Browse, DriveAlreadyShownLeavesThePickerAtTheRootOfC) {
    Tmain& main = windows->main;
    // A first browse leaves the drive box on D, in D:\APPS.
    main.s->setText("D:\\data");
    WhenPickerShows([](TOpen& picker) {
        DoubleClickRow(*picker.dir, "APPS");
        QTest::mouseClick(picker.Button1, Qt::LeftButton);
    });
    QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);
    // The rest of the test depends on this state, so it stops here if the first browse did not end
    // in D:\APPS.
    ASSERT_EQ(Text(main.s->text()), "D:\\APPS");

    main.d->setText("D:\\GAMES\\Skyline");
    std::string opensAt;
    char driveShown = 0;
    // Each registration answers one picker, so the second browse needs its own.
    WhenPickerShows([&](TOpen& picker) {
        opensAt = picker.dir->Directory();
        driveShown = picker.drive->Drive();
        QTest::mouseClick(picker.Button1, Qt::LeftButton);
    });
    QTest::mouseClick(main.SpeedButton3, Qt::LeftButton);

    EXPECT_EQ(opensAt, "C:\\");
    EXPECT_EQ(driveShown, 'd');
    EXPECT_EQ(Text(main.d->text()), "C:\\Skyline");
}

TEST_F(Browse, LaterOpeningStartsWhereTheLastEnded) {
    Tmain& main = windows->main;
    main.s->setText("D:\\data");
    WhenPickerShows([](TOpen& picker) {
        DoubleClickRow(*picker.dir, "GAMES");
        QTest::mouseClick(picker.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);

    std::string opensAt;
    WhenPickerShows([&](TOpen& picker) {
        opensAt = picker.dir->Directory();
        QTest::mouseClick(picker.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(opensAt, "D:\\GAMES");
    EXPECT_EQ(Text(main.s->text()), "D:\\data");
}

TEST_F(Browse, UnreadableDriveIsReportedAndThePickerStays) {
    // E: is a known drive whose host folder does not exist, so choosing it fails on entering the
    // folder.
    root.mapDrive('E', root.path() / "no such medium");
    Tmain& main = windows->main;
    main.s->setText("D:\\data");
    QStringList errors;
    std::string afterFailure;
    bool pickerStillOpen = false;
    WhenPickerShows([&](TOpen& picker) {
        // Must exist before SetDrive, because the error box comes up during that call and has to
        // be accepted while it runs. The texts are copied out, since the collector ends with this
        // answer.
        ErrorBoxes boxes;
        picker.drive->SetDrive('e');
        errors = boxes.texts();
        afterFailure = picker.dir->Directory();
        pickerStillOpen = picker.isVisible();
        QTest::mouseClick(picker.Button2, Qt::LeftButton);
    });
    QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);

    EXPECT_EQ(errors, QStringList{"Cannot enter folder E:\\."});
    // The failed change leaves both the list and the current directory, checked below, at D:\,
    // where the preselection had put them.
    EXPECT_EQ(afterFailure, "D:\\");
    EXPECT_TRUE(pickerStillOpen);
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "D:\\");
}

// Main is hidden and shown again around the picker. This must not repeat the start-up filling: the
// browsed field alone changes, and the script lines stay as loaded.
TEST_F(Browse, EditsSurviveThePicker) {
    Tmain& main = windows->main;
    main.d->setText("c:\\games\\Sky");
    main.smenu->setEditText("Pinball");
    main.s->setText("D:\\data");
    WhenPickerShows([](TOpen& picker) { QTest::mouseClick(picker.Button1, Qt::LeftButton); });
    QTest::mouseClick(main.SpeedButton1, Qt::LeftButton);

    EXPECT_EQ(Text(main.s->text()), "D:\\");
    EXPECT_EQ(Text(main.d->text()), "c:\\games\\Sky");
    EXPECT_EQ(Text(main.smenu->currentText()), "Pinball");
    EXPECT_EQ(main.ini.lines(), SampleScript());
}

// Built on the base fixture because Browse's SetUp writes a script and requires a start without
// errors.
class NoScript : public InstallerWindowTest {};

TEST_F(NoScript, DestinationSelectReportsTheMissingLineAndKeepsTheField) {
    MakeFolder("C:\\EMPTY");
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\EMPTY"));
    ASSERT_EQ(Start(), QStringList{"Cannot open file C:\\EMPTY\\setup.ini."});
    Tmain& main = windows->main;

    ErrorBoxes errors;
    WhenPickerShows([](TOpen& picker) { QTest::mouseClick(picker.Button1, Qt::LeftButton); });
    QTest::mouseClick(main.SpeedButton3, Qt::LeftButton);

    // A destination is the picked folder plus text from the script. With no lines loaded that
    // lookup fails, the error is shown, and the field keeps the "d" it had.
    EXPECT_EQ(errors.texts(), QStringList{"List index out of bounds."});
    EXPECT_EQ(Text(main.d->text()), "d");
    EXPECT_TRUE(main.isVisible());
}

class NoDriveC : public InstallerWindowTest {};

TEST_F(NoDriveC, DestinationPresetFailsBeforeThePickerShows) {
    // Replaces the root's drive table with one that has no C:, so every path on C: fails while the
    // media on D: can still be read.
    TempRoot::writeFile(root.path() / "drives", "D=" + driveD.string() + "\r\nZ=/\r\n");
    PutMedia(SampleScript(), "D:\\SETUP");
    ASSERT_EQ(Start().size(), 1); // the Start Menu folders are on C: too
    Tmain& main = windows->main;
    ASSERT_EQ(Text(main.d->text()), "c:\\program files\\Skyline");

    ErrorBoxes errors;
    QTest::mouseClick(main.SpeedButton3, Qt::LeftButton);

    EXPECT_EQ(errors.texts(), QStringList{"Cannot enter folder c:\\."});
    EXPECT_TRUE(windows->Open.var1->text().isEmpty()); // never shown, never answered
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(Text(main.d->text()), "c:\\program files\\Skyline");
}

} // namespace
