/*
 * Answers modal windows from within their own event loop. WhenModalShows returns at once and
 * leaves a poll on single-shot timers, so it must be called before the code that blocks in the
 * modal window. Each poll hands over the window, fails the test on timeout or arms the next poll.
 */
#include "tests/support/modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

void WhenModalShows(std::function<void(QWidget*)> answer, int timeoutMs) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [answer, timer, timeoutMs, poll]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            answer(modal);
            *poll = nullptr; // break the cycle
            return;
        }
        if (timer->elapsed() > timeoutMs) {
            ADD_FAILURE() << "no modal window showed up";
            *poll = nullptr;
            return;
        }
        // The timer gets its own copy, so clearing *poll during a call does not destroy the
        // running lambda.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

QString MessageBoxText(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window))
        return box->text();
    return {};
}

void AcceptMessageBox(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        return;
    }
    window->close();
}
