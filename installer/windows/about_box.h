#pragma once
// The About box: the product's name, version and the makers' credit lines.

#include "platform/ui/form.h"

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public win::Form {
    Q_OBJECT
  public:
    TAboutBox();

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

  private:
    void OKButtonClick();
};
