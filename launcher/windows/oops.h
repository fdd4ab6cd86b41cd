#pragma once
// The missing-field window "Oops.": it names the boxes of the entry editor
// that Save found empty; "OK" puts the focus into the first of them.

#include "platform/ui/form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class Tadddata;
struct MissingFields;

class Toops : public win::Form {
    Q_OBJECT
  public:
    Toops();

    void SetWindows(Tadddata& adddata);
    // Checks the boxes of the missing fields and shows the window modally.
    void ShowMissing(const MissingFields& missing);

    QFrame* Bevel1;
    QLabel* Label1;
    QCheckBox* oname;
    QCheckBox* orun;
    QCheckBox* osetup;
    QPushButton* Button1;

  private:
    void Button1Click();

    Tadddata* adddata_ = nullptr;
};
