/*
 * Builds a small modal window with one question and two buttons, and turns the button pressed into
 * a bool. The hidden label ynvar carries the answer: Ask resets it, ShowModal holds until the
 * window closes, a click handler may write to it meanwhile, and Ask then reads it back.
 */
#include "launcher/windows/yesno.h"

#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Only left differs between the two buttons: 8 + 73 ends at 81, and 88 + 73 ends at 161, level
// with the bevel's right edge (8 + 153).
QPushButton* AnswerButton(const char* text, int left, QWidget* parent) {
    QPushButton* button = win::NewButton(text, {left, 48, 73, 25}, parent);
    button->setFont(win::DesignFont("MS Sans Serif", 13, {.bold = true}));
    return button;
}

} // namespace

Tyesno::Tyesno() {
    setWindowTitle("Dialog");
    SetFrame(Frame::DialogWithoutButtons, false);
    SetClientSize(167, 78);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Bevel1 = win::NewBevel({8, 8, 153, 33}, this);
    question = new QLabel("Are You Sure?", this);
    question->setTextFormat(Qt::PlainText);
    question->setAlignment(Qt::AlignCenter);
    question->setFont(win::DesignFont("MS Sans Serif", 16, {.bold = true}));
    question->setGeometry(16, 16, 137, 17);
    yes = AnswerButton("Yes", 8, this);
    no = AnswerButton("no", 88, this);
    ynvar = new QLabel("n", this);
    ynvar->hide();

    win::ConnectHandler(yes, &QPushButton::clicked, this, [this] { yesClick(); });
    win::ConnectHandler(no, &QPushButton::clicked, this, [this] { noClick(); });
    CentreOnScreen();
}

bool Tyesno::Ask(const std::string& text) {
    question->setText(win::ToQt(text));
    // Whatever an earlier question was answered, only "Yes" answers this one.
    ynvar->setText("n");
    ShowModal();
    return ynvar->text() == "y";
}

void Tyesno::yesClick() {
    // Written before close(), because Ask reads the label once ShowModal returns.
    ynvar->setText("y");
    close();
}

void Tyesno::noClick() {
    ynvar->setText("n");
    close();
}
