#pragma once
// A window of the design. Each program creates all its forms once at start;
// the first is its main form, whose closing ends the program once the current
// command has returned to the message loop. The others stay hidden until shown
// modally. FormActivate runs under the general error handler when the window
// becomes active: on its first activation only, or on the first activation
// after each showing. Coming back to a window that is already showing (from
// an error box, say) does not run it again.

#include <QDialog>

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QShowEvent;

namespace win {

class Form : public QDialog {
    Q_OBJECT
  public:
    enum class Activation { FirstOnly, EachShowing };
    enum class Frame { Sizeable, Dialog, DialogWithoutButtons };

    explicit Form(Activation activation = Activation::FirstOnly);

    // The program's main form: closing it ends the program.
    void MakeMainForm();
    // Shows the form modally; returns when it has been closed or hidden.
    void ShowModal();

    // Sizes as the design gives them.
    void SetClientSize(int width, int height);
    void SetOuterSize(int width, int height);
    void SetFrame(Frame frame, bool alwaysOnTop);
    void CentreOnScreen();

  protected:
    virtual void FormActivate() {}
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    Activation activation_;
    bool activationPending_ = true;
    bool mainForm_ = false;
};

} // namespace win
