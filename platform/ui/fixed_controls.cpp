#include "platform/ui/fixed_controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace win {

QLabel* NewText(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* NewButton(const QString& text, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NewBox(const QRect& place, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(place);
    // Qt's line edit cuts any text, also one set from a file, at 32,767
    // characters; a box shows and gives back what it was given.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QFrame* NewBevel(const QRect& place, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(place);
    return bevel;
}

} // namespace win
