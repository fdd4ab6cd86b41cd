/*
 * Runs the launcher's main window: two program lists, a help page and a lower part with a search
 * box and command buttons. A click, key or menu item reaches a command, which acts on the session
 * and then has ShowCurrent or ShowLists bring the controls in line with it. The session's current
 * entry is the shared state, so lists, search box and status panel are views of it. A setup runs
 * beside the window on a thread of its own, and Run and Setup are refused until SetupEnded has
 * collected it. The other windows must be handed over before a command opens them.
 */
#include "launcher/windows/main_window.h"

#include "launcher/logic/display_text.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/help_command.h"
#include "launcher/logic/program_start.h"
#include "launcher/windows/about_artwork.h"
#include "launcher/windows/about_box.h"
#include "launcher/windows/adddata.h"
#include "launcher/windows/dossettings.h"
#include "launcher/windows/help_artwork.h"
#include "launcher/windows/message_box.h"
#include "launcher/windows/name_list.h"
#include "launcher/windows/setup_summary.h"
#include "launcher/windows/yesno.h"
#include "platform/failure.h"
#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kClientWidth = 408;

// The window has no default button: Enter in the search box is the search
// box's own key.
using win::NewBevel;
using win::NewButton;
using win::NewText;

// The drop box's boxes span the window.
QLineEdit* Box(int top, QWidget* parent) {
    return win::NewBox({0, top, 409, 21}, parent);
}

// Holds a piece of state as text without showing it. The plain format keeps Qt from treating a
// name that contains tags as rich text.
QLabel* HiddenState(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// The character that a key press types, as the search box's key handler
// tests it: Enter 13, Ctrl+Enter 10, Esc 27.
int TypedCharacter(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key.modifiers() & Qt::ControlModifier ? 10 : 13;
    case Qt::Key_Escape:
        return 27;
    default:
        // A key that types nothing, such as Shift or an arrow, gives 0, which progselectKeyPress
        // ignores.
        return key.text().isEmpty() ? 0 : key.text().at(0).unicode();
    }
}

} // namespace

Tmain::Tmain() {
    setObjectName("main");
    setWindowTitle("The Tessaline 95");
    setWindowIcon(QIcon(TessalineIcon()));
    SetFrame(Frame::Sizeable, false);
    setFont(win::DesignFont("MS Sans Serif", 11));
    SetClientHeight(kOpenHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 409, 268);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet5 = new QWidget;
    PageControl1->addTab(TabSheet1, "Dos Files");
    PageControl1->addTab(TabSheet2, "Windows Files");
    PageControl1->addTab(TabSheet5, "Help");
    BuildListPages();
    BuildHelpPage();
    BuildDropBox();
    BuildMenus();
    last = HiddenState(this);
    progs = HiddenState(this);

    // Connected after everything is built: the handlers need the controls to exist, and adding the
    // first tab already emits currentChanged, which must not reach PageControl1Change yet.
    ConnectCommands();
    CentreOnScreen();
}

void Tmain::BuildListPages() {
    doslist = new NameList(session.catalogue.doslist(), TabSheet1);
    doslist->setToolTip("Right Click for menu, Double click to run.");
    winlist = new NameList(session.catalogue.winlist(), TabSheet2);
    winlist->setToolTip("Right click for Menu, Double click to run.");
    for (NameList* list : {doslist, winlist}) {
        list->setGeometry(0, 8, 401, 225);
        // With this policy a right click emits customContextMenuRequested, which ConnectCommands
        // answers with the popup menu.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

void Tmain::BuildHelpPage() {
    NewBevel({8, 8, 385, 153}, TabSheet5);
    NewBevel({8, 162, 385, 29}, TabSheet5);
    NewBevel({8, 194, 385, 37}, TabSheet5);
    Image1 = new QLabel(TabSheet5);
    Image1->setGeometry(16, 16, 369, 137);
    Image1->setScaledContents(true);
    Image1->setPixmap(HelpPagePicture());
    Label1 = NewText("Data", 16, 168, TabSheet5);
    bar = new QProgressBar(TabSheet5);
    bar->setGeometry(48, 168, 225, 17);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    runclose = new QCheckBox("Close on Run", TabSheet5);
    runclose->move(296, 168);
    runclose->adjustSize();
    runclose->setToolTip("Check if Tessaline should close on file run.");
    help = NewButton("Help", {16, 200, 81, 25}, TabSheet5);
    about = NewButton("About", {104, 200, 81, 25}, TabSheet5);
    dropdown = NewButton("Drop Box", {192, 200, 81, 25}, TabSheet5);
    hpexit = NewButton("Exit", {304, 200, 81, 25}, TabSheet5);
    TabSheet5->setContextMenuPolicy(Qt::CustomContextMenu);
}

void Tmain::BuildDropBox() {
    NewText("Current File Description", 0, 280, this);
    progselect = Box(296, this);
    progselect->setToolTip("Type the first few letters of the item you are searching for here.");
    // Tab skips the search box; a click or the drop box puts the focus there.
    progselect->setFocusPolicy(Qt::ClickFocus);
    // Key events of the box pass through eventFilter before the box itself handles them.
    progselect->installEventFilter(this);
    NewText("Current RUN filename including path", 0, 320, this);
    runselect = Box(336, this);
    NewText("Current Setup filename including path", 0, 360, this);
    setupselect = Box(376, this);
    for (QLineEdit* box : {runselect, setupselect})
        box->setReadOnly(true);

    rprog = NewButton("Run", {-1, 402, 57, 17}, this);
    rsetup = NewButton("Setup", {64, 402, 57, 17}, this);
    Add = NewButton("Add", {144, 402, 57, 17}, this);
    edit = NewButton("Edit", {208, 402, 57, 17}, this);
    delete_ = NewButton("Delete", {272, 402, 49, 17}, this);
    exit = NewButton("Exit", {344, 402, 65, 17}, this);

    xStatusBar1 = new QStatusBar(this);
    xStatusBar1->setSizeGripEnabled(false);
    xStatusBar1->setGeometry(0, 423, 408, 19);
    StatusPanel0 = new QLabel(xStatusBar1);
    StatusPanel0->setTextFormat(Qt::PlainText);
    StatusPanel0->setFixedWidth(300);
    StatusPanel1 = new QLabel("Vantorel", xStatusBar1);
    StatusPanel1->setFixedWidth(50);
    for (QLabel* panel : {StatusPanel0, StatusPanel1}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        xStatusBar1->addWidget(panel);
    }
}

void Tmain::BuildMenus() {
    dospopup = new QMenu(this);
    QMenu* file = dospopup->addMenu("File");
    dprun = file->addAction("Run Entry");
    dpsetup = file->addAction("Setup Entry");
    dpsettings = file->addAction("DOS Settings");
    QMenu* editing = dospopup->addMenu("Edit");
    dpadd = editing->addAction("Add Entry");
    dpedit = editing->addAction("Edit Entry");
    dpdelete = editing->addAction("Delete Entry");
    QMenu* helping = dospopup->addMenu("Help");
    ddrop = helping->addAction("Drop Box");
    dhelpit = helping->addAction("Help");
    dabout = helping->addAction("About");
    dpexit = dospopup->addAction("Exit");

    pophelp = new QMenu(this);
    hdrop = pophelp->addAction("Drop Down Box");
    hhelp = pophelp->addAction("Help");
    habout = pophelp->addAction("About");
    hexit = pophelp->addAction("Exit");
}

// Each command is written once as a lambda and shared by its buttons, menu items and list signals,
// so they cannot drift apart. A new way to reach a command should reuse the lambda.
void Tmain::ConnectCommands() {
    const auto onClick = [this](QPushButton* button, auto command) {
        win::ConnectHandler(button, &QPushButton::clicked, this, command);
    };
    const auto onItem = [this](QAction* item, auto command) {
        win::ConnectHandler(item, &QAction::triggered, this, command);
    };
    const auto run = [this] { runentry(); };
    const auto setup = [this] { setupentry(); };
    const auto drop = [this] { dropbox(); };
    const auto helpFile = [this] { ShowHelp(this, session.InstallDirectory()); };
    const auto aboutBox = [this] { AboutCommand(); };
    const auto leave = [this] { ExitCommand(); };
    const auto add = [this] { AddCommand(); };
    const auto change = [this] { EditCommand(); };
    const auto remove = [this] { DeleteCommand(); };

    onClick(rprog, run);
    onItem(dprun, run);
    win::ConnectHandler(doslist, &NameList::DblClick, this, run);
    win::ConnectHandler(winlist, &NameList::DblClick, this, run);
    onClick(rsetup, setup);
    onItem(dpsetup, setup);
    onItem(dpsettings, [this] { SettingsCommand(); });
    onClick(Add, add);
    onItem(dpadd, add);
    onClick(edit, change);
    onItem(dpedit, change);
    onClick(delete_, remove);
    onItem(dpdelete, remove);
    onClick(dropdown, drop);
    onItem(ddrop, drop);
    onItem(hdrop, drop);
    onClick(help, helpFile);
    onItem(dhelpit, helpFile);
    onItem(hhelp, helpFile);
    onClick(about, aboutBox);
    onItem(dabout, aboutBox);
    onItem(habout, aboutBox);
    for (QPushButton* button : {exit, hpexit})
        onClick(button, leave);
    onItem(dpexit, leave);
    onItem(hexit, leave);

    win::ConnectHandler(doslist, &NameList::Click, this, [this] { ListClick(EntryKind::Dos); });
    win::ConnectHandler(winlist, &NameList::Click, this, [this] { ListClick(EntryKind::Win); });
    // The search box's text, however it changes, is the search text.
    // What the box now shows is what ShowCurrent compares with next time.
    connect(progselect, &QLineEdit::textChanged, this, [this](const QString& text) {
        // This runs for typing and also for ShowCurrent's own setText. Without the update of
        // shown_.search, ShowCurrent would compare with an old text: if the box showed "abc", the
        // user typed "x" and then picked the "abc" entry again, it would find no difference and
        // leave "x" standing.
        session.current.SearchEdited(win::FromQt(text));
        shown_.search = ShownText(session.current.Shown().search);
    });
    // The flag is set while ShowPage turns the page, so a page turned by a search does not replace
    // the entry just found with the page's own selection.
    win::ConnectHandler(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!programPageChange_)
            PageControl1Change();
    });
    // The connection is kept because the destructor has to cut it before the controls go.
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
            win::RunHandler([&] { FocusChanged(from, to); });
        });

    for (NameList* list : {doslist, winlist})
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            // A scroll area reports the position in its viewport's coordinates, so the viewport
            // does the mapping. The help page below is a plain widget and maps the position
            // itself.
            dospopup->popup(list->viewport()->mapToGlobal(at));
        });
    connect(TabSheet5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pophelp->popup(TabSheet5->mapToGlobal(at)); });
}

Tmain::~Tmain() {
    // The recording's thread touches only its own data; it is let finish.
    if (recordingWait_) {
        // Deleting a QThread that still runs would end the program. The wait also keeps recording_
        // alive for the thread, since members are destroyed only after this body.
        recordingWait_->wait();
        delete recordingWait_;
    }
    // The focus moves while the controls are taken down; by then this window
    // is no longer whole enough to show a page's selection.
    disconnect(focusWatch_);
}

// The windows are not owned here, and the commands use these pointers without a check. This must
// therefore run before any command that opens one of them, and the windows must outlive that use.
void Tmain::SetWindows(TAboutBox& aboutBox, Tyesno& yesno, Tadddata& adddata) {
    AboutBox_ = &aboutBox;
    yesno_ = &yesno;
    adddata_ = &adddata;
}

void Tmain::SetSettingsWindow(Tdossettings& dossettings) {
    dossettings_ = &dossettings;
}

void Tmain::SetSetupWindow(Tsetupsummary& setupsummary) {
    setupsummary_ = &setupsummary;
}

void Tmain::FormActivate() {
    session.Startup(*this);
}

void Tmain::closeEvent(QCloseEvent* event) {
    // A failing exit routine keeps the window open, with its changes.
    bool finished = false;
    // finished becomes true only if saveonexit returns normally. A failure thrown inside is dealt
    // with by RunHandler, so the flag is how this method learns of it.
    win::RunHandler([&] {
        session.saveonexit(*this);
        finished = true;
    });
    if (!finished) {
        event->ignore();
        return;
    }
    win::Form::closeEvent(event);
}

bool Tmain::event(QEvent* event) {
    const bool handled = win::Form::event(event);
    // The window paints what changed on an update request, which comes after
    // every other waiting event; the search is prepared after it.
    if (event->type() == QEvent::UpdateRequest && searchPending_) {
        // Cleared before the timer is set, so further update requests do not queue the same
        // preparation again.
        searchPending_ = false;
        // A zero timer lets this event finish first and runs the work from the event loop. With
        // this window as its context, the call is dropped if the window is gone by then.
        QTimer::singleShot(0, this, [this] { session.catalogue.PrepareSearch(); });
    }
    return handled;
}

// Both branches only look on: the return value is the base class's, so handling a key here does
// not by itself keep it from the box.
bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == progselect && event->type() == QEvent::KeyPress) {
        const int character = TypedCharacter(*static_cast<QKeyEvent*>(event));
        win::RunHandler([&] { progselectKeyPress(character); });
    } else if (watched == progselect && event->type() == QEvent::KeyRelease) {
        win::RunHandler([&] { progselectKeyUp(); });
    }
    return win::Form::eventFilter(watched, event);
}

// The numbers come from TypedCharacter. Plain Enter arrives as 13 and runs the entry, while
// Ctrl+Enter arrives as 10 and starts its setup.
void Tmain::progselectKeyPress(int character) {
    if (character == 13)
        runentry();
    else if (character == 10)
        setupentry();
    else if (character == 27)
        ExitCommand();
}

// The search waits for the release because at the press the filter runs before the box has taken
// the character, so its text would be one key behind.
void Tmain::progselectKeyUp() {
    session.current.SearchEdited(win::FromQt(progselect->text()));
    // An empty result leaves the page as it is. ShowCurrent follows in either case, as the search
    // text may have changed without a match.
    if (const auto kind = session.current.Search(session.catalogue))
        ShowPage(*kind == EntryKind::Win ? TabSheet2 : TabSheet1);
    ShowCurrent();
}

// Copies the session's current entry into the controls and is called after whatever may have
// changed it. shown_ remembers the last text given to each control.
void Tmain::ShowCurrent() {
    const CurrentEntry& current = session.current;
    const Details& shown = current.Shown();
    // Only a text that changed is set again, so the search box keeps its
    // cursor while the user types.
    // What was shown is kept cut short like the text itself, so a name of
    // megabytes is neither compared nor copied here.
    const auto show = [](auto* control, std::string& before, const std::string& text) {
        std::string shownText = ShownText(text);
        if (before == shownText)
            return;
        before = std::move(shownText);
        const QString wanted = win::ToQt(before);
        // The control may already hold the wanted text, as the search box does after typing.
        // Setting it again would move the cursor to the end.
        if (control->text() != wanted)
            control->setText(wanted);
    };
    show(progselect, shown_.search, shown.search);
    show(StatusPanel0, shown_.status, shown.status);
    show(progs, shown_.name, shown.name);
    show(runselect, shown_.run, shown.run);
    show(setupselect, shown_.setup, shown.setup);
    const std::optional<EntryKind> kind = current.Kind();
    // Without a current entry the kind is empty and so is this text.
    last->setText(!kind ? "" : *kind == EntryKind::Win ? "win" : "dos");
    for (const EntryKind listKind : {EntryKind::Dos, EntryKind::Win}) {
        const std::optional<std::size_t> item = current.Selected(listKind);
        // The list uses -1 for no selection where the session uses an empty optional.
        const int index = item ? static_cast<int>(*item) : -1;
        if (ListOf(listKind)->ItemIndex() != index)
            ListOf(listKind)->SetItemIndex(index);
    }
}

void Tmain::ListClick(EntryKind kind) {
    const int index = ListOf(kind)->ItemIndex();
    // The reverse step: -1 becomes an empty optional before the cast, which would otherwise turn
    // it into a huge position.
    session.current.ListClick(
        session.catalogue, kind,
        index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index)));
    ShowCurrent();
}

void Tmain::ShowPageSelection(EntryKind kind) {
    session.current.ShowPageSelection(session.catalogue, kind);
    ShowCurrent();
}

void Tmain::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet1)
        ShowPageSelection(EntryKind::Dos);
    else if (page == TabSheet2)
        ShowPageSelection(EntryKind::Win);
    else {
        // Reached for a page that is neither list, which here is the help page.
        session.current.HelpPageChosen();
        ShowCurrent();
    }
}

void Tmain::FocusChanged(QWidget* from, QWidget* to) {
    // A page's focus-enter: the focus moves to a control on it from outside.
    const auto entered = [from, to](QWidget* page) {
        // Moving between two controls of the same page does not count, because from is then on the
        // page too. A null from, as when the focus comes back from another program, does count as
        // entering.
        return to && page->isAncestorOf(to) && !(from && page->isAncestorOf(from));
    };
    if (entered(TabSheet1))
        ShowPageSelection(EntryKind::Dos);
    else if (entered(TabSheet2))
        ShowPageSelection(EntryKind::Win);
}

void Tmain::ShowPage(QWidget* page) {
    // The flag has to enclose the call, since setCurrentWidget emits currentChanged before it
    // returns.
    programPageChange_ = true;
    PageControl1->setCurrentWidget(page);
    programPageChange_ = false;
}

void Tmain::SetClientHeight(int height) {
    // A fixed size keeps the user from dragging the window to another height, which lets dropbox
    // tell open from shut by the height alone.
    setFixedSize(kClientWidth, height);
}

void Tmain::dropbox() {
    progselect->setFocus();
    // Decided once before the loop, because the height changes with every step. Any height other
    // than kOpenHeight counts as shut.
    const bool open = height() == kOpenHeight;
    // 31 heights, 5 pixels apart, each shown at once.
    for (int step = 0; step <= 30; ++step) {
        // Step 0 repeats the starting height and step 30 lies 150 pixels away: kOpenHeight down to
        // kOpenHeight - 150, or kShutHeight up to kShutHeight + 150.
        SetClientHeight(open ? kOpenHeight - 5 * step : kShutHeight + 5 * step);
        // Lets the new height be drawn. User input stays queued, so a second click cannot start
        // another run of this loop inside the first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void Tmain::ExitCommand() {
    // A failure thrown here skips close, so the window stays open.
    session.saveonexit(*this);
    close();
}

const DosSettings& Tmain::CurrentSettings() const {
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller reads it.
    static const DosSettings none;
    const std::optional<std::string> key = session.CurrentDosKey();
    return key ? session.entrySettings().Of(*key) : none;
}

const win::OwnDiscDrive* Tmain::CurrentDiscs() const {
    const std::optional<std::string> key = session.CurrentDosKey();
    // No current DOS entry gives a null pointer, so users of the result must allow for one.
    return key ? session.entrySettings().DiscsOf(*key) : nullptr;
}

void Tmain::runentry() {
    if (RefusedWhileRecording())
        return;
    const Details& shown = session.current.Shown();
    // A start that failed without a failure text passes silently; only one with a text is
    // reported.
    if (const StartResult result = RunEntry(shown.run, CurrentSettings(), CurrentDiscs());
        !result && !result.failure.empty())
        win::ShowFailure(StartFailureText(shown.name, shown.run, result));
    // Close on Run closes the launcher after every Run, started or not.
    if (runclose->isChecked())
        close();
}

// recording_ doubles as the flag for a setup in progress. setupentry assigns it only after started
// is filled, so the name can be read here without a further check.
bool Tmain::RefusedWhileRecording() {
    if (!recording_)
        return false;
    ShowWarning(this, RecordingRefusalText(recording_->started->name));
    return true;
}

void Tmain::setupentry() {
    if (RefusedWhileRecording())
        return;
    const Details& shown = session.current.Shown();
    // An empty SETUP text and "none" start nothing, and nothing is recorded.
    if (!SetupStartOf(shown.setup))
        return;
    auto recording = std::make_unique<SetupInProgress>();
    recording->runFile = shown.run;
    recording->started =
        StartEntrySetup(shown.name, shown.setup, CurrentSettings(), CurrentDiscs());
    // After the message the method goes on, so a failed start takes the same way through the
    // thread and SetupEnded as a successful one.
    if (!recording->started->start)
        win::ShowFailure(StartFailureText(shown.name, shown.setup, recording->started->start));
    xStatusBar1->showMessage(win::ToQt(RecordingStatusText(shown.name)));
    // From here recording_ owns the data and the thread borrows a plain pointer to it. It must not
    // be reset or replaced before the thread has been waited for.
    recording_ = std::move(recording);
    recordingWait_ = QThread::create([waited = recording_.get()] { waited->Finish(); });
    // Connected before start, so even a thread that ends at once is noticed.
    win::ConnectHandler(recordingWait_, &QThread::finished, this, [this] { SetupEnded(); });
    recordingWait_->start();
}

void Tmain::SetupEnded() {
    // finished is emitted shortly before the thread has really ended; the wait closes that gap
    // before the delete.
    recordingWait_->wait();
    delete recordingWait_;
    // A null pointer tells the destructor that there is no thread left to wait for or delete.
    recordingWait_ = nullptr;
    // Moving the data out empties recording_, which lifts the refusal of Run and Setup on every
    // way out of here. The local then frees the data at the return.
    const std::unique_ptr<SetupInProgress> ended = std::move(recording_);
    xStatusBar1->clearMessage();
    if (!ended->failure.empty()) {
        win::ShowFailure(ended->failure);
        return;
    }
    const std::optional<SetupOffer> offer = OfferOf(*ended);
    if (!offer)
        return;
    switch (setupsummary_->Ask(*offer)) {
    case SetupAnswer::Keep:
        // Keep without a picked program changes nothing further.
        if (const auto program = setupsummary_->PickedProgram()) {
            // A returned text is the reason the program was refused, and an empty one means it was
            // accepted. The lists are refreshed in both cases.
            if (const std::string refusal = PickRunFile(session, offer->entryName, *program);
                !refusal.empty())
                ShowWarning(this, refusal);
            ShowLists();
        }
        break;
    case SetupAnswer::Undo:
        // Here too an empty text means success, so only a failed undo is reported.
        if (const std::string failure = UndoRecordedSetup(offer->entryName); !failure.empty())
            win::ShowFailure(failure);
        break;
    }
}

NameList* Tmain::ListOf(EntryKind kind) const {
    return kind == EntryKind::Dos ? doslist : winlist;
}

void Tmain::RebuildLists() {
    RebuildSession(session);
    ShowLists();
}

void Tmain::SettingsCommand() {
    // The key is taken before the window opens and used again after it closes, so the settings are
    // saved for the entry they were shown for.
    const std::optional<std::string> key = session.CurrentDosKey();
    if (!key) {
        ShowWarning(this, std::string("Select a DOS program first: only DOS programs have "
                                      "DOSBox settings."));
        return;
    }
    // Read anew at each opening, so the Common column follows changes made to that file in the
    // meantime.
    const DosSettings common = win::ReadDosBoxSettings(win::CommonDosBoxSettingsFile());
    // Cancel gives an empty optional, and then nothing is saved.
    if (auto saved = dossettings_->ShowSettings(session.current.Shown().name,
                                                session.entrySettings().Of(*key), common))
        session.SaveEntrySettings(*key, std::move(*saved));
}

void Tmain::AddCommand() {
    // The editor's outcome is passed on unexamined, and the lists are refreshed even if the user
    // cancelled.
    FinishAdd(session, adddata_->ShowEditor(AddOpening(session.current)));
    ShowLists();
}

void Tmain::EditCommand() {
    // An empty opening means there is nothing to edit, so the editor does not appear.
    const std::optional<EditorFields> opening = EditOpening(session.current);
    if (!opening)
        return;
    FinishEdit(session, adddata_->ShowEditor(*opening));
    ShowLists();
}

void Tmain::DeleteCommand() {
    // The order matters: the question is put only if DeleteAsks agrees, and anything but a yes
    // leaves the entry alone.
    if (!DeleteAsks(session.current) || !yesno_->Ask("Are You Sure?"))
        return;
    DeleteCurrent(session);
    ShowLists();
}

void Tmain::AboutCommand() {
    AboutBox_->ShowModal();
}

void Tmain::ShowShut() {
    SetClientHeight(kShutHeight);
    // Draws at once, without waiting for control to return to the event loop.
    repaint();
}

void Tmain::ShowLists() {
    doslist->Reset();
    winlist->Reset();
    // The search's merged list and index are made once the lists are on
    // screen (event), so that neither this command, its paint nor the next
    // key release waits for them; a key release that comes first makes them
    // itself.
    searchPending_ = true;
    PageControl1->setTabText(0, win::ToQt(session.catalogue.DosCaption()));
    PageControl1->setTabText(1, win::ToQt(session.catalogue.WinCaption()));
    // Comes after both resets, because it sets the selected rows and these must refer to the
    // lists' new contents.
    ShowCurrent();
}

void Tmain::RepaintNow() {
    repaint();
}

void Tmain::SetBar(int position) {
    bar->setValue(position);
}

bool Tmain::RunClose() const {
    return runclose->isChecked();
}

void Tmain::SetRunClose(bool checked) {
    runclose->setChecked(checked);
}

bool Tmain::AskYesNo(const std::string& question) {
    return yesno_->Ask(question);
}

void Tmain::ShowMessage(const std::string& text) {
    ShowWarning(this, text);
}

void Tmain::BringToFront() {
    // Only the minimized bit is cleared; other window states are kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // An open modal window blocks input to this one, so it is raised last. Otherwise it could lie
    // hidden behind a main window that does not respond.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this) {
        dialog->raise();
        dialog->activateWindow();
    }
}
