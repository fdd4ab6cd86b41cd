#pragma once
// The copy window: its first activation performs the whole install run,
// showing the current file and the progress, then waits for Done.

#include "common/line_list.h"
#include "installer/logic/install_run.h"
#include "installer/logic/install_view.h"
#include "platform/ui/form.h"

#include <QElapsedTimer>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Tmain;

class Tcopyfiles : public win::Form, private InstallView {
    Q_OBJECT
  public:
    explicit Tcopyfiles(Tmain& main);

    QLabel* Label1;
    QProgressBar* progress;
    QPushButton* Button1;
    // The uninstall log while it is built; then the settings file's lines.
    LineList un;
    // The program group's names and command lines; never shown.
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

    // How long the run waits for the main program file and for Program
    // Manager to start; tests shorten them.
    InstallTimings timings;

  protected:
    void FormActivate() override;

  private:
    void Button1Click();
    // After a failed run: whether the user wants it taken back, and what
    // could not be.
    bool AskToUndo();
    void ReportUndo(const std::vector<std::string>& stayed);

    void SetStatus(const std::string& text) override;
    void SetProgress(int position) override;
    void RepaintNow() override;
    void RepaintWithinFrame() override;
    void SetDoneVisible(bool visible) override;
    void SetGroupFields(const ProgramGroupFields& fields) override;
    void ShowMessage(const std::string& text) override;

    // Brings the status line and the progress bar up to what the run set.
    void ShowPending();

    Tmain& main_;
    std::optional<std::string> pendingStatus_;
    std::optional<int> pendingProgress_;
    // Since the last paint of the run.
    QElapsedTimer sincePaint_;
};
