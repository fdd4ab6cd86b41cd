// Setup from the main window of an entry whose SETUP file is the word for
// "no setup program": only "none" exactly means that; "NONE" reaches the
// start call like any other text. A program answering to that name lies in
// the launcher's current directory, so a text that reaches the start runs it.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/processes/test_programs.h"
#include "tests/processes/wait_until.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

namespace {

struct NoneCase {
    const char* name;
    const char* setup;
    bool starts;
};

class SetupNone : public LauncherFixture, public ::testing::WithParamInterface<NoneCase> {};

TEST_P(SetupNone, OnlyLowerCaseNoneStartsNothing) {
    const NoneCase& c = GetParam();
    const std::string catalogue =
        std::string("Tetris\r\nC:\\TETRIS.EXE\r\n") + c.setup + "\r\n \r\n";
    WriteFiles(catalogue.c_str());
    WriteProgram(root.path() / "none", kRecorder);
    Start();
    main.runclose->setChecked(true);
    main.dropbox();
    ClickTab(0);
    ClickItem(main.doslist, 0);
    ASSERT_EQ(main.setupselect->text().toStdString(), c.setup);

    QTest::mouseClick(main.rsetup, Qt::LeftButton);
    if (c.starts) {
        EXPECT_TRUE(WaitForFile(root.path() / "out.txt").has_value());
    } else {
        QTest::qWait(200);
        EXPECT_FALSE(std::filesystem::exists(root.path() / "out.txt"));
    }
    // Setup never closes the launcher, Close on Run or not.
    EXPECT_TRUE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Texts, SetupNone,
                         ::testing::Values(NoneCase{"LowerCase", "none", false},
                                           NoneCase{"Capitals", "NONE", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
