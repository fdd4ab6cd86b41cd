#pragma once
// A program's first showing of its main window, in the state its starter
// asked for (GetStartupInfoA), as Windows applies the start-up show state to
// a program's first window.

class QWidget;

namespace win {

// Shows the window normal and active, minimised, or without taking the
// focus from the window that has it, as the start-up show state says; a
// hidden start leaves it hidden. Without a show state it shows normally.
void ShowAsStarted(QWidget& window);

} // namespace win
