#include "platform/ui/handlers.h"

#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <deque>

namespace win {
namespace {

bool failuresOnStandardError = false;

// Failures waiting for their box, and whether a box of them is open.
struct LaterFailures {
    std::deque<std::string> messages;
    bool showing = false;
};

LaterFailures& Later() {
    static LaterFailures later;
    return later;
}

void ShowLaterFailures() {
    LaterFailures& later = Later();
    // A box already open shows the rest when it closes.
    if (later.showing)
        return;
    later.showing = true;
    while (!later.messages.empty()) {
        const std::string message = std::move(later.messages.front());
        later.messages.pop_front();
        ShowFailure(message);
    }
    later.showing = false;
}

} // namespace

void ShowFailure(const std::string& message) {
    if (failuresOnStandardError) {
        std::fputs((QCoreApplication::applicationName() + ": " + ToQt(message) + ".\n")
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message + "."),
                    QMessageBox::Ok, QApplication::activeWindow());
    // The message names files and folders: never let Qt take it for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ShowFailuresOnStandardError() {
    failuresOnStandardError = true;
}

void ShowFailureLater(const std::string& message) {
    Later().messages.push_back(message);
    QTimer::singleShot(0, qApp, &ShowLaterFailures);
}

} // namespace win
