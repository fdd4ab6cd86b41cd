// A setup script that is not in the installer's form, and an install that
// would write into its own media, are refused in the program's error box
// before anything is written: the start-up fills nothing after the script,
// and Install shows the box again instead of the copy window.

#include "platform/drives.h"
#include "tests/installer_window/installer_fixture.h"
#include "tests/support/file_tree.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One script with the complete text of its error box. The same text is expected twice, at start-up
// and from Install.
struct RefusedScript {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
};

void PrintTo(const RefusedScript& c, std::ostream* out) {
    *out << c.name;
}

// at() throws when the sample has no such line, so a wrong index cannot quietly write past the
// end.
std::vector<std::string> SampleWith(std::size_t line, const char* text) {
    std::vector<std::string> lines = SampleScript();
    lines.at(line) = text;
    return lines;
}

class RefusedAtStartUp : public InstallerWindowTest,
                         public ::testing::WithParamInterface<RefusedScript> {};

// Comparing with a list of one text also checks that exactly one box came up each time.
TEST_P(RefusedAtStartUp, FillsNothingAndInstallRefusesAgain) {
    PutMedia(GetParam().lines);
    TempRoot::writeFile(Host("C:\\SETUP") / "pinball.exe", "program");
    // Taken once the media is in place and before the windows start, so the comparison at the end
    // covers both the start-up and the Install click.
    const auto before = TreeUnder(root.path());

    EXPECT_EQ(Start(), QStringList{GetParam().message});
    Tmain& main = windows->main;
    // The lines are loaded even though they are refused; what is held back is the filling, so the
    // fields below still have their initial "s" and "d".
    EXPECT_EQ(main.ini.lines(), GetParam().lines);
    EXPECT_EQ(Text(main.s->text()), "s");
    EXPECT_EQ(Text(main.d->text()), "d");
    EXPECT_TRUE(main.Label4->text().isEmpty());
    EXPECT_EQ(main.smenu->count(), 0);

    // Whatever the user then types, Install refuses the script the same way.
    main.s->setText("C:\\SETUP");
    main.d->setText("c:\\program files\\Skyline");
    main.smenu->setEditText("Skyline");
    ErrorBoxes errors;
    QTest::mouseClick(main.Button2, Qt::LeftButton);
    EXPECT_EQ(errors.texts(), QStringList{GetParam().message});
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(windows->copyfiles.isVisible());
    EXPECT_EQ(TreeUnder(root.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, RefusedAtStartUp,
    ::testing::Values(
        RefusedScript{"AnotherInstallersIni",
                      {"[Setup]", "AppName=Skyline", "Version=1.0", "", "[Files]", "pinball.exe"},
                      "C:\\SETUP\\setup.ini, line 0, \"[Setup]\": does not begin with a "
                      "backslash (line 0 is a backslash and the destination's folder below "
                      "c:\\program files, as \\Skyline)."},
        RefusedScript{"DestinationWithoutBackslash", SampleWith(0, "Skyline"),
                      "C:\\SETUP\\setup.ini, line 0, \"Skyline\": does not begin with a "
                      "backslash (line 0 is a backslash and the destination's folder below "
                      "c:\\program files, as \\Skyline)."},
        RefusedScript{"MistypedHeader", SampleWith(5, ":instal"),
                      "C:\\SETUP\\setup.ini, line 5, \":instal\": names no target (a section "
                      "header is :install, :win, :win\\system, :ini or a folder that ends with a "
                      "backslash)."},
        RefusedScript{"ShortScript",
                      {"\\Skyline", "Skyline", "Skyline Pinball"},
                      "C:\\SETUP\\setup.ini has 3 lines; a setup script needs at least 5 (lines "
                      "0 to 4)."}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the script itself is in form; the refusal comes from where the files would go, through the
// typed destination or a section's target.
struct IntoTheMedia {
    const char* name;
    const char* destination;
    std::vector<std::string> lines;
    const char* message;
};

void PrintTo(const IntoTheMedia& c, std::ostream* out) {
    *out << c.name;
}

class InstallIntoTheMedia : public InstallerWindowTest,
                            public ::testing::WithParamInterface<IntoTheMedia> {};

TEST_P(InstallIntoTheMedia, IsRefusedAndWritesNothing) {
    PutMedia(GetParam().lines);
    TempRoot::writeFile(Host("C:\\SETUP") / "pinball.exe", "program");
    // No error box at start-up: where the files would land is checked at Install, when the
    // destination is known.
    ASSERT_TRUE(Start().isEmpty());
    Tmain& main = windows->main;
    main.d->setText(GetParam().destination);
    // Relative targets are taken from where the installer stands at Install.
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\SETUP"));
    // Taken after Start, so it shows what the Install click alone would write.
    const auto before = TreeUnder(root.path());

    ErrorBoxes errors;
    QTest::mouseClick(main.Button2, Qt::LeftButton);
    EXPECT_EQ(errors.texts(), QStringList{GetParam().message});
    EXPECT_EQ(main.ini.lines(), GetParam().lines);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Button2->isHidden());
    EXPECT_FALSE(windows->copyfiles.isVisible());
    EXPECT_EQ(TreeUnder(root.path()), before);
}

// Adds lines behind the sample's own, so the numbers of the existing lines do not shift.
std::vector<std::string> SampleAppended(std::initializer_list<const char*> more) {
    std::vector<std::string> lines = SampleScript();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Install, InstallIntoTheMedia,
    ::testing::Values(
        IntoTheMedia{"DestinationBelowTheSource", "c:\\setup\\Skyline", SampleScript(),
                     "The destination directory c:\\setup\\Skyline lies in the source folder "
                     "C:\\SETUP; an installation never writes into its media."},
        IntoTheMedia{"RelativeTarget", "c:\\program files\\Skyline",
                     SampleAppended({":.\\", "pinball.exe"}),
                     "Line 9 of the setup script copies to C:\\SETUP\\pinball.exe, which lies in "
                     "the source folder C:\\SETUP; an installation never writes into its "
                     "media."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
