#pragma once
// The plain controls of the programs' windows, made at the fixed places the
// design gives them (in their parent's client coordinates).

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace win {

// A label showing the text as it is (no markup), sized to fit it.
QLabel* NewText(const QString& text, int left, int top, QWidget* parent);
// A push button that Enter does not press unless it is made the default.
QPushButton* NewButton(const QString& text, const QRect& place, QWidget* parent);
// A one-line edit box, with no limit on its text's length.
QLineEdit* NewBox(const QRect& place, QWidget* parent);
// A lowered frame drawn around a group of controls.
QFrame* NewBevel(const QRect& place, QWidget* parent);

} // namespace win
