#pragma once
// The launcher's own messages: a warning box with an OK button, titled with
// the program's name, its text shown as plain text.

#include <string>

class QWidget;

void ShowWarning(QWidget* parent, const std::string& text);
