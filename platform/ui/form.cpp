#include "platform/ui/form.h"

#include "platform/drives_report.h"
#include "platform/ui/handlers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTimer>

namespace win {

Form::Form(Activation activation) : QDialog(nullptr), activation_(activation) {
    // A design window has no "What's this" button and is not closed by
    // Escape unless it says so.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::MakeMainForm() {
    mainForm_ = true;
    // The program ends when its main form closes, not when the last visible
    // window goes away (the main form hides while a modal window shows).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A drives file line that maps no drive is shown once, when the program
    // is back in its event loop.
    SetDrivesFileReport(&ShowFailureLater);
}

void Form::ShowModal() {
    exec();
}

void Form::SetClientSize(int width, int height) {
    setFixedSize(width, height);
}

void Form::SetOuterSize(int width, int height) {
    // The outer size includes the frame; Qt sizes the client area, so the
    // usual frame of the design's system (4 pixels a side, 19 of caption) is
    // taken off.
    resize(width - 8, height - 27);
}

void Form::SetFrame(Frame frame, bool alwaysOnTop) {
    Qt::WindowFlags flags = Qt::Window;
    switch (frame) {
    case Frame::Sizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint;
        break;
    case Frame::Dialog:
        flags =
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case Frame::DialogWithoutButtons:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        break;
    }
    if (alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

void Form::CentreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && activationPending_) {
        activationPending_ = false;
        RunHandler([this] { FormActivate(); });
    }
    return handled;
}

namespace {

// Ends the program once control is back in the main message loop. A modal
// window still open (an error box shown after the close, say) finishes
// first: quitting from inside it would end every loop and take the box away
// before anyone could read it.
void QuitFromMainLoop() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (QThread::currentThread()->loopLevel() > 1)
            QTimer::singleShot(20, QCoreApplication::instance(), QuitFromMainLoop);
        else
            QCoreApplication::quit();
    });
}

} // namespace

void Form::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (mainForm_ && event->isAccepted())
        QuitFromMainLoop();
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activation_ == Activation::EachShowing)
        activationPending_ = true;
    // A window that is shown becomes the active one, as on Windows, even on a
    // desktop without a window manager to hand it the focus.
    activateWindow();
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace win
