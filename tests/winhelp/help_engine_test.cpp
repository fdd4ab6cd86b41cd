// The engine's service in this process: a help file that cannot be shown is
// reported in a box while the service goes on answering, with the process
// idle meanwhile; and the engine program hands the file it is given to the
// engine that serves the root.

#include "platform/dde.h"
#include "platform/help.h"
#include "platform/winhelp/help_engine.h"
#include "platform/winhelp/help_window.h"
#include "tests/support/modal.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <ctime>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

double ProcessCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// One request as WinHelpA sends it, without its check that the file is there.
void Ask(const std::string& helpFile) {
    win::DdeClientConv conversation;
    conversation.SetLink("WINHELP", "WINHELP");
    ASSERT_TRUE(conversation.OpenLink(std::chrono::milliseconds(0)));
    ASSERT_TRUE(
        conversation.ExecuteMacroLines(win::HelpRequestLines({win::HELP_CONTENTS, helpFile, {}})));
}

class HelpEngineServiceTest : public RootTest {
  protected:
    void SetUp() override {
        TempRoot::writeFile(root.driveC() / "help/good.hlp",
                            "<topic id=\"contents\">Contents</topic>");
        engine = HelpEngine::Start();
        ASSERT_TRUE(engine);
    }
    void TearDown() override { QApplication::closeAllWindows(); }

    fs::path Good() const { return root.driveC() / "help/good.hlp"; }

    std::unique_ptr<HelpEngine> engine;
};

TEST_F(HelpEngineServiceTest, AnswersWhileAFailureIsShownAndStaysIdle) {
    Ask(R"(C:\help\missing.hlp)");
    QString message;
    bool answered = false;
    double busySeconds = -1;
    bool closed = false;
    WhenModalShows([&](QWidget* box) {
        message = MessageBoxText(box);
        // The box's event loop is the engine's for now: a second second
        // of it must cost next to nothing, and a request must be served.
        const double before = ProcessCpuSeconds();
        QTest::qWait(1000);
        busySeconds = ProcessCpuSeconds() - before;
        Ask(R"(C:\help\good.hlp)");
        answered =
            QTest::qWaitFor([&] { return engine->windows().WindowFor(Good()) != nullptr; }, 10000);
        AcceptMessageBox(box);
        closed = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 30000));
    EXPECT_EQ(message, R"(Cannot open file C:\help\missing.hlp.)");
    EXPECT_TRUE(answered);
    EXPECT_LT(busySeconds, 0.3);
}

TEST_F(HelpEngineServiceTest, FailuresAreShownOneAfterTheOther) {
    Ask(R"(C:\help\first.hlp)");
    Ask(R"(C:\help\second.hlp)");
    QStringList messages;
    const std::function<void(QWidget*)> answer = [&](QWidget* box) {
        messages << MessageBoxText(box);
        AcceptMessageBox(box);
        if (messages.size() < 2)
            WhenModalShows(answer);
    };
    WhenModalShows(answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 30000));
    EXPECT_EQ(messages, (QStringList{R"(Cannot open file C:\help\first.hlp.)",
                                     R"(Cannot open file C:\help\second.hlp.)"}));
}

// The engine program given a help file while no other engine serves the
// root: it sets up the service, then asks for the file as any program asks,
// before its event loop runs; the engine it has just set up shows the file.
TEST_F(HelpEngineServiceTest, AFileAskedForByTheEngineItselfIsShown) {
    ASSERT_TRUE(win::WinHelpA(nullptr, R"(C:\help\good.hlp)", win::HELP_CONTENTS));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engine->windows().WindowFor(Good()) != nullptr; }, 10000));
}

// The engine program, given a help file, asks the engine that serves the
// root for it (a host path here, from its working directory), and ends.
TEST_F(HelpEngineServiceTest, ProgramHandsItsFileToTheServingEngine) {
    struct Case {
        const char* argument;
        int exitCode;
        bool shown;
        const char* err;
    };
    const Case cases[] = {{"good.hlp", 0, true, ""},
                          {R"(C:\HELP\GOOD.HLP)", 0, true, ""},
                          {"missing.hlp", 1, false, "Cannot open file C:\\help\\missing.hlp."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QApplication::closeAllWindows();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(Good().parent_path().string()));
        program.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "winhelp").string()),
                      {c.argument});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(program.exitCode(), c.exitCode);
        EXPECT_TRUE(program.readAllStandardError().contains(c.err));
        EXPECT_EQ(
            QTest::qWaitFor([&] { return engine->windows().WindowFor(Good()) != nullptr; }, 5000),
            c.shown);
    }
}

} // namespace
