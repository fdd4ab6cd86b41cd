#pragma once
// The uninstaller's one window: it shows the product's title from the log
// and runs the removal on Uninstall.

#include "common/line_list.h"
#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QResizeEvent;

class TMain : public win::Form {
    Q_OBJECT
  public:
    TMain();

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;
    LineList un;      // the uninstall log, as loaded at start-up
    LineList batfile; // the batch script while it is written

  protected:
    void FormActivate() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Button1Click();
    void Button2Click();
};
