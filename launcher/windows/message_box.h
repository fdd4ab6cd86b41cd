#pragma once
// The launcher's own messages: a warning box with an OK button, titled with
// the program's name, its text shown as plain text.

#include <string>

class QString;
class QWidget;

void ShowWarning(QWidget* parent, const std::string& text);
// The same for a text that Windows-1252 cannot hold.
void ShowWarning(QWidget* parent, const QString& text);
