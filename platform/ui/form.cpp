#include "platform/ui/form.h"

#include "platform/ui/handlers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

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
}

void Form::ShowModal() { exec(); }

void Form::SetClientSize(int width, int height) { setFixedSize(width, height); }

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
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowCloseButtonHint;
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
    if (event->type() == QEvent::WindowActivate &&
        (activation_ == Activation::Every || !activated_)) {
        activated_ = true;
        RunHandler([this] { FormActivate(); });
    }
    return handled;
}

void Form::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (mainForm_ && event->isAccepted())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace win
