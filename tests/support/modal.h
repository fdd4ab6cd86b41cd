#pragma once
// Answering modal windows from a test: the action runs from a timer once a
// modal window (or message box) is showing, and gets that window.

#include <QWidget>
#include <functional>

// Calls answer(window) for the next modal widget that shows up within
// timeoutMs. The test fails when none shows up.
void WhenModalShows(std::function<void(QWidget*)> answer, int timeoutMs = 5000);

// The text of a QMessageBox (or an empty string for another window).
QString MessageBoxText(QWidget* window);
// Presses a message box's first button (its OK).
void AcceptMessageBox(QWidget* window);
