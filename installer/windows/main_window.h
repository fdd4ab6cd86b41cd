#pragma once
// The installer's main window: the source and destination directories and the
// Start Menu folder, filled in on first activation from setup.ini and the
// system, and the Install, Exit and About commands. Its controls are public:
// the copy window and the folder picker read and write them directly.

#include "common/line_list.h"
#include "installer/logic/setup_script.h"
#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QStatusBar;
class QToolButton;
class TAboutBox;
class Tcopyfiles;
class Tefolder;
class TOpen;

namespace win {
class DirectoryEntryList;
}

class Tmain : public win::Form {
    Q_OBJECT
  public:
    Tmain();

    // The windows created after this one, which its commands show.
    void SetWindows(TOpen& open, Tcopyfiles& copyfiles, Tefolder& efolder, TAboutBox& aboutBox);

    // The setup script, one entry a line; Install replaces line 1.
    LineList ini;

    QLabel* Image1;
    QLabel* title;
    QLabel* Label4;
    QLabel* Label1;
    QLineEdit* s;
    QToolButton* SpeedButton1;
    QLabel* Label3;
    QLineEdit* d;
    QToolButton* SpeedButton3;
    QLabel* Label2;
    QComboBox* smenu;
    QPushButton* Button3;
    QPushButton* Button2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;
    win::DirectoryEntryList* smenubox;
    // The drive letter that the folder picker preselects.
    QLabel* var1;

  protected:
    void FormActivate() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Button2Click();
    void Button1Click();
    void Button3Click();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void LoadTitle();

    // Where the start-up read the script from.
    std::string scriptPath_ = SetupScriptName;
    TOpen* Open_ = nullptr;
    Tcopyfiles* copyfiles_ = nullptr;
    Tefolder* efolder_ = nullptr;
    TAboutBox* AboutBox_ = nullptr;
};
