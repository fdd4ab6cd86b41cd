#pragma once
// The folder picker "Select Path": a directory list and a drive box. It
// preselects the drive that the main window's var1 names each time it shows,
// and answers "s" (Select) or "c" (Cancel) in its own var1; the chosen folder
// is the directory list's current folder.

#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class Tmain;

namespace win {
class DirectoryList;
class DriveBox;
} // namespace win

class TOpen : public win::Form {
    Q_OBJECT
  public:
    explicit TOpen(Tmain& main);

    win::DirectoryList* dir;
    win::DriveBox* drive;
    QPushButton* Button1;
    QPushButton* Button2;
    // The answer: "s" after Select, "c" after Cancel.
    QLabel* var1;

  protected:
    void FormActivate() override;

  private:
    void driveChange();
    void Button1Click();
    void Button2Click();

    Tmain& main_;
};
