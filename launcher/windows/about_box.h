#pragma once
// The About box: the launcher's icon, its name and its version.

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
    QPushButton* OKButton;

  private:
    void OKButtonClick();
};
