#pragma once
// The launcher's main window "The Tessaline 95": the DOS and Windows name
// lists and the Help page above, the drop box with the current entry, the
// search box and the command buttons below. Its first activation loads the
// catalogue and the settings; every way out runs the exit routine. Its
// controls are public: the other windows and the tests read and write them.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/launcher_session.h"
#include "launcher/logic/launcher_view.h"
#include "launcher/logic/setup_choice.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>

class NameList;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QThread;
class Tsetupsummary;
class QTabWidget;
class QWidget;
class TAboutBox;
class Tadddata;
class Tdossettings;
class Tyesno;

class Tmain : public win::Form, private LauncherView {
    Q_OBJECT
  public:
    // The client heights with the drop box shut and open.
    static constexpr int kShutHeight = 292;
    static constexpr int kOpenHeight = 442;

    Tmain();
    ~Tmain() override;

    // The windows created after this one, which its commands show.
    void SetWindows(TAboutBox& aboutBox, Tyesno& yesno, Tadddata& adddata);
    // The window of a DOS entry's own settings, made after the others.
    void SetSettingsWindow(Tdossettings& dossettings);
    // The window that shows a recorded setup when it has ended.
    void SetSetupWindow(Tsetupsummary& setupsummary);
    // Whether a setup is being recorded (Setup and Run are refused).
    bool RecordingSetup() const { return recording_ != nullptr; }

    // The catalogue, the settings and the changed flag.
    LauncherSession session;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet5;
    NameList* doslist;
    NameList* winlist;
    QLabel* Image1;
    QLabel* Label1; // "Data"
    QProgressBar* bar;
    QCheckBox* runclose;
    QPushButton* help;
    QPushButton* about;
    QPushButton* dropdown;
    QPushButton* hpexit;

    QLineEdit* progselect;
    QLineEdit* runselect;
    QLineEdit* setupselect;
    QPushButton* rprog;
    QPushButton* rsetup;
    QPushButton* Add;
    QPushButton* edit;
    QPushButton* delete_;
    QPushButton* exit;
    QStatusBar* xStatusBar1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    QMenu* dospopup;
    QAction* dprun;
    QAction* dpsetup;
    // "DOS Settings": the current DOS entry's own DOSBox settings.
    QAction* dpsettings;
    QAction* dpadd;
    QAction* dpedit;
    QAction* dpdelete;
    QAction* ddrop;
    QAction* dhelpit;
    QAction* dabout;
    QAction* dpexit;
    QMenu* pophelp;
    QAction* hdrop;
    QAction* hhelp;
    QAction* habout;
    QAction* hexit;

    // The kind of the current entry ("dos", "win" or empty) and its name.
    QLabel* last;
    QLabel* progs;

    // Slides the drop box open when it is shut, shut when it is open.
    void dropbox();
    // The exit routine, then closing the window.
    void ExitCommand();
    // The page the program makes current, without the page-change handler.
    void ShowPage(QWidget* page);
    // The lists rebuilt from the record lists after a change, and shown.
    void RebuildLists();
    // Shows the current entry: `last`, `progs`, the drop box's texts and
    // both lists' selections.
    void ShowCurrent() override;
    // Shows the window restored from its minimised state, raised and active,
    // with the dialog it is showing (if any) above it: another start of the
    // launcher on this root asks for it.
    void BringToFront();

  protected:
    void FormActivate() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Watches the focus moving between pages; cut before the controls go.
    QMetaObject::Connection focusWatch_;

    // LauncherView, for the start-up sequence and the exit routine.
    void ShowShut() override;
    void ShowHelpPage() override { ShowPage(TabSheet5); }
    void ShowLists() override;
    void RepaintNow() override;
    void SetBar(int position) override;
    bool RunClose() const override;
    void SetRunClose(bool checked) override;
    bool AskYesNo(const std::string& question) override;
    void ShowMessage(const std::string& text) override;

    void BuildListPages();
    void BuildHelpPage();
    void BuildDropBox();
    void BuildMenus();
    void ConnectCommands();

    // Shows the selected entry of a list page, or empty details.
    void ShowPageSelection(EntryKind kind);
    // A list's click handler: doslistClick and winlistClick.
    void ListClick(EntryKind kind);
    void PageControl1Change();
    void FocusChanged(QWidget* from, QWidget* to);
    void progselectKeyPress(int character);
    // The current entry's own DOSBox settings: none but a DOS entry's.
    const DosSettings& CurrentSettings() const;
    // The current entry's own disc set: none but a DOS entry's.
    const win::OwnDiscDrive* CurrentDiscs() const;
    void runentry();
    void setupentry();
    // Refuses a start while a setup is being recorded; true when refused.
    bool RefusedWhileRecording();
    // The recorded setup has ended: its summary, Keep or Undo.
    void SetupEnded();
    void SettingsCommand();
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    // The name list of a kind.
    NameList* ListOf(EntryKind kind) const;
    // The search, on every key release in the search box.
    void progselectKeyUp();
    void AboutCommand();
    void SetClientHeight(int height);

    TAboutBox* AboutBox_ = nullptr;
    Tyesno* yesno_ = nullptr;
    Tadddata* adddata_ = nullptr;
    Tdossettings* dossettings_ = nullptr;
    Tsetupsummary* setupsummary_ = nullptr;
    // The setup being recorded, and the thread that waits for its end.
    std::unique_ptr<SetupInProgress> recording_;
    QThread* recordingWait_ = nullptr;
    bool programPageChange_ = false;
    // The lists were shown afresh; the search is prepared after their paint.
    bool searchPending_ = false;
    // The texts last shown of the current entry.
    Details shown_;
};
