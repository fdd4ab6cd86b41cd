// One launcher window per root: a second start of the real program brings
// the running window up and ends with status 0, writing nothing, so the
// running window's changes are the ones saved; once that window has ended,
// a start opens a window again.

#include "launcher/logic/catalogue_lock.h"
#include "launcher/windows/window_service.h"
#include "platform/dde.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The real launcher started without options, as the desktop starts it, on
// the test's root and without a screen.
class LauncherProcess {
  public:
    LauncherProcess() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "launcher").string()),
                       {});
        process_.waitForStarted();
    }
    ~LauncherProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits, with this process's own events handled meanwhile, until the
    // program has ended; its exit status then, -1 when it did not end or
    // crashed.
    int Finish() {
        const QDeadlineTimer deadline(60000);
        while (process_.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process_.state() != QProcess::NotRunning ||
            process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    std::string Errors() { return process_.readAllStandardError().toStdString(); }

  private:
    QProcess process_;
};

// Whether a window of this root serves the window service: a conversation
// with it opens.
bool WindowServed() {
    win::DdeClientConv conversation;
    conversation.SetLink("TESSALINE", "TESSALINE");
    return conversation.Connect();
}

// Waits until a started window serves the service, or its process ended.
bool WaitUntilServed(LauncherProcess& launcher) {
    const QDeadlineTimer deadline(60000);
    while (!WindowServed() && launcher.Running() && !deadline.hasExpired())
        QTest::qWait(20);
    return WindowServed() && launcher.Running();
}

// A window of the test that adds Beta through the editor and exits, saving.
class SavingWindowTest : public LauncherFixture {
  protected:
    // False when the window did not close.
    bool AddBetaAndExit() {
        main.dropbox();
        WhenModalShows([&](QWidget* window) {
            ASSERT_EQ(window, &windows.adddata);
            windows.adddata.aname->setText("Beta");
            windows.adddata.arun->setText("C:\\BETA\\BETA.EXE");
            windows.adddata.asetup->setText("NONE");
            QTest::mouseClick(windows.adddata.save, Qt::LeftButton);
        });
        QTest::mouseClick(main.Add, Qt::LeftButton);
        AnswerNextQuestion(true);
        QTest::mouseClick(main.exit, Qt::LeftButton);
        return WaitUntilClosed();
    }
    bool CatalogueHoldsBeta() const {
        return TempRoot::readFile(CatalogueFile())
                   .find("Beta\r\nC:\\BETA\\BETA.EXE\r\nNONE\r\n \r\n") != std::string::npos;
    }
};

class SingleWindowTest : public SavingWindowTest {
  protected:
    void SetUp() override {
        WriteFiles();
        service = std::make_unique<WindowService>();
        ASSERT_EQ(service->Claim(), std::nullopt);
        service->Serve(main);
        Start();
    }

    std::unique_ptr<WindowService> service;
};

TEST_F(SingleWindowTest, ASecondStartBringsTheWindowUpAndItsChangesAreSaved) {
    main.showMinimized();
    QTRY_VERIFY(main.isMinimized());
    const std::string before = TempRoot::readFile(CatalogueFile());

    LauncherProcess second;
    EXPECT_EQ(second.Finish(), 0) << second.Errors();
    QTRY_VERIFY_WITH_TIMEOUT(!main.isMinimized(), 10000);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), before) << "the second start wrote nothing";

    // The window that stayed adds Beta and saves it at its exit.
    ASSERT_TRUE(AddBetaAndExit());
    EXPECT_TRUE(CatalogueHoldsBeta());
}

TEST_F(SingleWindowTest, TheDialogShowingComesUpWithTheWindow) {
    bool answered = false;
    WhenModalShows([&](QWidget* window) {
        ASSERT_EQ(window, &windows.adddata);
        main.showMinimized();
        LauncherProcess second;
        EXPECT_EQ(second.Finish(), 0) << second.Errors();
        QTRY_VERIFY_WITH_TIMEOUT(!main.isMinimized(), 10000);
        EXPECT_TRUE(windows.adddata.isVisible());
        QTest::mouseClick(windows.adddata.cancel, Qt::LeftButton);
        answered = true;
    });
    main.dropbox();
    QTest::mouseClick(main.Add, Qt::LeftButton);
    EXPECT_TRUE(answered);
}

TEST_F(SingleWindowTest, OnceTheWindowHasEndedAStartOpensOneAgain) {
    main.close();
    service.reset();
    LauncherProcess next;
    EXPECT_TRUE(WaitUntilServed(next)) << next.Errors();
}

// A window whose start cannot serve the window service (here the runtime
// folder of the sockets is open to other users) cannot be found by a later
// start: that start, the real program, waits for the first window's save
// instead of opening a second window on the same catalogue.
class UnreachableWindowTest : public SavingWindowTest {
  protected:
    void SetUp() override {
        WriteFiles();
        const fs::path sockets = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "vantorel";
        fs::create_directories(sockets);
        fs::permissions(sockets, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        // As the program's start holds it for its window.
        std::ostringstream err;
        ASSERT_EQ(lock->HoldForWindow(err), CatalogueLock::Outcome::Held) << err.str();
        Start();
    }

    std::unique_ptr<CatalogueLock> lock = std::make_unique<CatalogueLock>();
};

// Whether another process holds the catalogue lock, asked as a writer asks.
bool CatalogueHeldElsewhere() {
    CatalogueLock probe;
    return probe.HoldForWriting() == CatalogueLock::Outcome::Busy;
}

TEST_F(UnreachableWindowTest, ASecondStartOpensOnlyAfterTheFirstWindowHasSaved) {
    LauncherProcess second;
    std::string errors;
    const QDeadlineTimer deadline(60000);
    while (errors.find("this window opens once it has ended") == std::string::npos &&
           second.Running() && !deadline.hasExpired()) {
        QTest::qWait(20);
        errors += second.Errors();
    }
    ASSERT_TRUE(second.Running()) << errors;
    EXPECT_NE(errors.find("another launcher window or command of this root is using its "
                          "catalogue"),
              std::string::npos)
        << errors;

    // The first window adds Beta and saves it at its exit; only then does
    // the second start go on, and it loads what the first saved.
    ASSERT_TRUE(AddBetaAndExit());
    EXPECT_TRUE(second.Running()) << "the second start gave up while the first window ran";
    lock.reset();

    QTRY_VERIFY_WITH_TIMEOUT(CatalogueHeldElsewhere(), 60000);
    EXPECT_TRUE(second.Running()) << second.Errors();
    EXPECT_TRUE(CatalogueHoldsBeta());
}

// Both windows are the real program: the second start ends at once with 0
// and leaves the first running; after the first has gone, a start opens a
// window again.
TEST(SingleWindowProcesses, TheSecondStartEndsAndTheFirstRunsOn) {
    TempRoot root;
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "games.ini", kCatalogue);
    TempRoot::writeFile(root.driveC() / "WINDOWS" / "tess.ini", kSettings);

    auto first = std::make_unique<LauncherProcess>();
    ASSERT_TRUE(WaitUntilServed(*first)) << first->Errors();
    LauncherProcess second;
    EXPECT_EQ(second.Finish(), 0) << second.Errors();
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(WindowServed());
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "WINDOWS" / "games.ini"), kCatalogue);

    first.reset();
    LauncherProcess third;
    EXPECT_TRUE(WaitUntilServed(third)) << third.Errors();
}

} // namespace
