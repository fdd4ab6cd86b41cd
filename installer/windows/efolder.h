#pragma once
// "Setup Message": asks for a Start Menu folder when Install finds none.

#include "platform/ui/form.h"

class QFrame;
class QLabel;
class QPushButton;

class Tefolder : public win::Form {
    Q_OBJECT
  public:
    Tefolder();

    QFrame* Bevel1;
    QLabel* Label1;
    QPushButton* Button1;

  private:
    void Button1Click();
};
