#pragma once
// The yes/no question window: the launcher's two questions ("Are You Sure?"
// before a Delete, "Save Changes?" at exit) are asked through it. Only "Yes"
// answers yes; closing it any other way answers no.

#include "platform/ui/form.h"

class QFrame;
class QLabel;
class QPushButton;

class Tyesno : public win::Form {
    Q_OBJECT
  public:
    Tyesno();

    // Puts the question, shows the window modally and gives the answer.
    bool Ask(const std::string& text);

    QFrame* Bevel1;
    QLabel* question;
    QPushButton* yes;
    QPushButton* no;
    // The answer, "y" or "n".
    QLabel* ynvar;

  private:
    void yesClick();
    void noClick();
};
