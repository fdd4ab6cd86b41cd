// The programs' common shell: handlers under the general error handler, and
// the forms' activation and modal showing.

#include "platform/failure.h"
#include "platform/ui/form.h"
#include "platform/ui/handlers.h"
#include "tests/support/modal.h"
#include "tests/support/plain_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts how often the base class runs the activation hook. The inherited constructors let a test
// pick Activation::EachShowing or leave the default, which runs the hook once in the form's life.
class CountingForm : public win::Form {
  public:
    using win::Form::Form;
    int activations = 0;

  protected:
    void FormActivate() override { ++activations; }
};

class FailingForm : public win::Form {
  protected:
    void FormActivate() override { throw win::Failure("Cannot open file setup.ini"); }
};

} // namespace

TEST(Handlers, FailureStopsTheHandlerAndShowsTheErrorBox) {
    QCoreApplication::setApplicationName("installer");
    QPushButton button("Go");
    bool ranPastFailure = false;
    win::ConnectHandler(&button, &QPushButton::clicked, &button, [&] {
        throw win::Failure("Cannot open file x\\setup.ini");
        ranPastFailure = true;
    });

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Must be set up before the click: the error box is modal, so click() returns only after the
    // box has been answered. The texts are copied out because the box is not there to ask
    // afterwards.
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        AcceptMessageBox(window);
    });
    button.click();

    EXPECT_FALSE(ranPastFailure);
    // The box adds the full stop; the failure's own text has none. The title is the application
    // name set above.
    EXPECT_EQ(text, "Cannot open file x\\setup.ini.");
    EXPECT_EQ(title, "installer");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(Handlers, MessageCrossesIntoQtAsWindows1252) {
    QPushButton button;
    // The byte E9 is e acute in Windows-1252 but not valid UTF-8 by itself, so a conversion with
    // the wrong encoding would not give the expected text.
    win::ConnectHandler(&button, &QPushButton::clicked, &button,
                        [] { throw win::Failure("Cannot open file caf\xE9.ini"); });
    QString text;
    WhenModalShows([&](QWidget* window) {
        text = MessageBoxText(window);
        AcceptMessageBox(window);
    });
    button.click();
    EXPECT_EQ(text, QString::fromUtf8("Cannot open file caf\u00e9.ini."));
}

// A failure's message names files and folders: it is shown as it is.
TEST(Handlers, MessageIsShownAsPlainText) {
    QPushButton button;
    win::ConnectHandler(&button, &QPushButton::clicked, &button, [] {
        throw win::Failure(std::string("Cannot open file ") + kMarkedUpText);
    });
    bool literal = false;
    QString text;
    WhenModalShows([&](QWidget* window) {
        // Both looks at the box come before it is accepted, while it is still showing.
        literal = ShowsTextLiterally(window);
        text = MessageBoxText(window);
        AcceptMessageBox(window);
    });
    button.click();
    EXPECT_EQ(text, QString("Cannot open file ") + kMarkedUpText + ".");
    EXPECT_TRUE(literal);
}

TEST(Form, StartUpWorkRunsOnFirstActivationOnly) {
    CountingForm main;
    main.MakeMainForm();
    main.show();
    // Activation arrives as an event after show() returns, so the count is read only once the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(main.activations, 1);

    // A modal window of the program's own, then back.
    CountingForm dialog(win::Form::Activation::EachShowing);
    WhenModalShows([](QWidget* window) { window->close(); });
    dialog.ShowModal();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(main.activations, 1);
    EXPECT_EQ(dialog.activations, 1);

    // Each ShowModal gets its own closing callback, set beforehand, since the call blocks until
    // the window closes.
    WhenModalShows([](QWidget* window) { window->close(); });
    dialog.ShowModal();
    EXPECT_EQ(dialog.activations, 2);
}

TEST(Form, ComingBackToAShowingWindowDoesNotRunItsActivationAgain) {
    CountingForm picker(win::Form::Activation::EachShowing);
    WhenModalShows([&](QWidget* window) {
        // While the picker shows, another window takes the focus and gives
        // it back (an error box, another program).
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        window->activateWindow();
        // Waiting here makes sure that the second activation has reached the picker before it
        // closes; otherwise the count of 1 would prove nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->close();
    });
    picker.ShowModal();
    EXPECT_EQ(picker.activations, 1);
}

TEST(Form, FailureInActivationIsShownAndTheProgramGoesOn) {
    QCoreApplication::setApplicationName("remove");
    FailingForm form;
    QString text;
    WhenModalShows([&](QWidget* window) {
        text = MessageBoxText(window);
        AcceptMessageBox(window);
    });
    form.show();
    // The form is not modal, so show() may return before the activation that fails. This runs the
    // event loop until the callback has filled in the text, for at most five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 5000);
    EXPECT_EQ(text, "Cannot open file setup.ini.");
    EXPECT_TRUE(form.isVisible());
}

TEST(Form, ClosingTheMainFormEndsTheProgramAfterTheCommand) {
    CountingForm main;
    main.MakeMainForm();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);

    bool stepAfterCloseRan = false;
    // The zero timer delays the close until exec() is running, so that there is a loop for it to
    // end.
    QTimer::singleShot(0, &main, [&] {
        main.close();
        stepAfterCloseRan = true; // the command goes on after the close
    });
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stepAfterCloseRan);
    EXPECT_EQ(quitting.count(), 1);
}

// While main is hidden, closing the picker leaves no visible window, which is the point where Qt
// may take the program as finished. If it did, exec() would return before the later timer and the
// flag would stay false.
TEST(Form, HidingTheMainFormForAModalWindowDoesNotEndTheProgram) {
    CountingForm main;
    main.MakeMainForm();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    CountingForm picker(win::Form::Activation::EachShowing);
    bool programStillRunning = false;
    QTimer::singleShot(0, &main, [&] {
        main.hide();
        WhenModalShows([](QWidget* window) { window->close(); });
        picker.ShowModal();
        main.show();
        // Still running: a later event is delivered by the same loop.
        QTimer::singleShot(50, &main, [&] {
            programStillRunning = true;
            // Closing the shown main form is what lets exec() return.
            main.close();
        });
    });
    QApplication::exec();
    EXPECT_TRUE(programStillRunning);
}

TEST(Form, AnErrorBoxAfterTheMainFormClosedStaysUntilAnswered) {
    QCoreApplication::setApplicationName("remove");
    CountingForm main;
    main.MakeMainForm();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    QPushButton uninstall(&main);
    win::ConnectHandler(&uninstall, &QPushButton::clicked, &main, [&] {
        main.close(); // asks the program to end; the command goes on
        throw win::Failure("Cannot create file c:\\gunin.bat");
    });
    // Stays false if the box goes away by itself, either because it is hidden by then or because
    // the timer below, tied to the box, dies with it.
    bool boxStillShowing = false;
    QString text;
    WhenModalShows([&](QWidget* box) {
        text = MessageBoxText(box);
        // Give a pending quit every chance to take the box away.
        QTimer::singleShot(200, box, [&, box] {
            boxStillShowing = box->isVisible();
            AcceptMessageBox(box);
        });
    });
    // Queued so that the click happens inside exec(). The handler asks for the end and then fails,
    // so the box opens with a quit already pending; exec() may return 0 only after the box is
    // answered.
    QTimer::singleShot(0, &uninstall, &QPushButton::click);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(text, "Cannot create file c:\\gunin.bat.");
    EXPECT_TRUE(boxStillShowing);
}
