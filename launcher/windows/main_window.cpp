#include "launcher/windows/main_window.h"

#include "launcher/logic/help_command.h"
#include "launcher/logic/program_start.h"
#include "launcher/logic/record_line.h"
#include "launcher/windows/about_artwork.h"
#include "launcher/windows/about_box.h"
#include "launcher/windows/adddata.h"
#include "launcher/windows/help_artwork.h"
#include "launcher/windows/message_box.h"
#include "launcher/windows/name_list.h"
#include "launcher/windows/yesno.h"
#include "platform/failure.h"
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
#include <QTimer>

namespace {

constexpr int kClientWidth = 408;

QLabel* Text(const char* text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* Button(const char* text, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    // The window has no default button: Enter in the search box is the
    // search box's own key.
    button->setAutoDefault(false);
    return button;
}

QFrame* Bevel(const QRect& place, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(place);
    return bevel;
}

QLineEdit* Box(int top, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(0, top, 409, 21);
    return box;
}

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
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

void Tmain::BuildHelpPage() {
    Bevel({8, 8, 385, 153}, TabSheet5);
    Bevel({8, 162, 385, 29}, TabSheet5);
    Bevel({8, 194, 385, 37}, TabSheet5);
    Image1 = new QLabel(TabSheet5);
    Image1->setGeometry(16, 16, 369, 137);
    Image1->setScaledContents(true);
    Image1->setPixmap(HelpPagePicture());
    Label1 = Text("Data", 16, 168, TabSheet5);
    bar = new QProgressBar(TabSheet5);
    bar->setGeometry(48, 168, 225, 17);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    runclose = new QCheckBox("Close on Run", TabSheet5);
    runclose->move(296, 168);
    runclose->adjustSize();
    runclose->setToolTip("Check if Tessaline should close on file run.");
    help = Button("Help", {16, 200, 81, 25}, TabSheet5);
    about = Button("About", {104, 200, 81, 25}, TabSheet5);
    dropdown = Button("Drop Box", {192, 200, 81, 25}, TabSheet5);
    hpexit = Button("Exit", {304, 200, 81, 25}, TabSheet5);
    TabSheet5->setContextMenuPolicy(Qt::CustomContextMenu);
}

void Tmain::BuildDropBox() {
    Text("Current File Description", 0, 280, this);
    progselect = Box(296, this);
    progselect->setToolTip("Type the first few letters of the item you are searching for here.");
    // Tab skips the search box; a click or the drop box puts the focus there.
    progselect->setFocusPolicy(Qt::ClickFocus);
    progselect->installEventFilter(this);
    Text("Current RUN filename including path", 0, 320, this);
    runselect = Box(336, this);
    Text("Current Setup filename including path", 0, 360, this);
    setupselect = Box(376, this);
    for (QLineEdit* box : {runselect, setupselect})
        box->setReadOnly(true);

    rprog = Button("Run", {-1, 402, 57, 17}, this);
    rsetup = Button("Setup", {64, 402, 57, 17}, this);
    Add = Button("Add", {144, 402, 57, 17}, this);
    edit = Button("Edit", {208, 402, 57, 17}, this);
    delete_ = Button("Delete", {272, 402, 49, 17}, this);
    exit = Button("Exit", {344, 402, 65, 17}, this);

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

    win::ConnectHandler(doslist, &NameList::Click, this,
                        [this] { ShowPageSelection(EntryKind::Dos); });
    win::ConnectHandler(winlist, &NameList::Click, this,
                        [this] { ShowPageSelection(EntryKind::Win); });
    win::ConnectHandler(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!programPageChange_)
            PageControl1Change();
    });
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
            win::RunHandler([&] { FocusChanged(from, to); });
        });

    for (NameList* list : {doslist, winlist})
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            dospopup->popup(list->viewport()->mapToGlobal(at));
        });
    connect(TabSheet5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pophelp->popup(TabSheet5->mapToGlobal(at)); });
}

Tmain::~Tmain() {
    // The focus moves while the controls are taken down; by then this window
    // is no longer whole enough to show a page's selection.
    disconnect(focusWatch_);
}

void Tmain::SetWindows(TAboutBox& aboutBox, Tyesno& yesno, Tadddata& adddata) {
    AboutBox_ = &aboutBox;
    yesno_ = &yesno;
    adddata_ = &adddata;
}

void Tmain::FormActivate() {
    session.Startup(*this);
}

void Tmain::closeEvent(QCloseEvent* event) {
    // A failing exit routine keeps the window open, with its changes.
    bool finished = false;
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

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == progselect && event->type() == QEvent::KeyPress) {
        const int character = TypedCharacter(*static_cast<QKeyEvent*>(event));
        win::RunHandler([&] { progselectKeyPress(character); });
    } else if (watched == progselect && event->type() == QEvent::KeyRelease) {
        win::RunHandler([&] { progselectKeyUp(); });
    }
    return win::Form::eventFilter(watched, event);
}

void Tmain::progselectKeyPress(int character) {
    if (character == 13)
        runentry();
    else if (character == 10)
        setupentry();
    else if (character == 27)
        ExitCommand();
}

void Tmain::progselectKeyUp() {
    const std::string workingCopy = capitalizefirst(win::FromQt(progselect->text()));
    if (workingCopy.empty()) {
        showdetails("", "", "");
        doslist->SetItemIndex(-1);
        winlist->SetItemIndex(-1);
        return;
    }
    const std::optional<std::size_t> found = session.catalogue.FoundLine(workingCopy);
    if (!found)
        return;
    const Record record = splitrecord(session.catalogue.templist()[*found]);
    const EntryKind kind = IsWindowsName(record.name) ? EntryKind::Win : EntryKind::Dos;
    const std::string name = kind == EntryKind::Win ? droplast(record.name, 1) : record.name;
    ShowPage(kind == EntryKind::Win ? TabSheet2 : TabSheet1);
    const auto item = launcher::FirstItemBeginningWith(session.catalogue.names(kind), name);
    if (!item)
        return;
    ListOf(kind)->SetItemIndex(static_cast<int>(*item));
    progs->setText(win::ToQt(name));
    runselect->setText(win::ToQt(record.run));
    setupselect->setText(win::ToQt(record.setup));
    last->setText(kind == EntryKind::Win ? "win" : "dos");
}

void Tmain::showdetails(const std::string& name, const std::string& run, const std::string& setup) {
    const QString shown = win::ToQt(last->text() == "win" ? droplast(name, 1) : name);
    progselect->setText(shown);
    StatusPanel0->setText(shown);
    progs->setText(shown);
    runselect->setText(win::ToQt(run));
    setupselect->setText(win::ToQt(setup));
}

void Tmain::cleardetails() {
    for (QLineEdit* box : {progselect, runselect, setupselect})
        box->clear();
    StatusPanel0->clear();
    progs->clear();
}

void Tmain::ShowPageSelection(EntryKind kind) {
    const NameList* list = ListOf(kind);
    const std::vector<std::string>& records = session.catalogue.records(kind);
    Record record;
    if (const int index = list->ItemIndex(); index >= 0) {
        if (static_cast<std::size_t>(index) >= records.size())
            throw win::Failure("List index out of bounds");
        record = splitrecord(records[static_cast<std::size_t>(index)]);
    }
    last->setText(kind == EntryKind::Dos ? "dos" : "win");
    showdetails(record.name, record.run, record.setup);
}

void Tmain::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet1)
        ShowPageSelection(EntryKind::Dos);
    else if (page == TabSheet2)
        ShowPageSelection(EntryKind::Win);
    else
        StatusPanel0->setText(progselect->text());
}

void Tmain::FocusChanged(QWidget* from, QWidget* to) {
    // A page's focus-enter: the focus moves to a control on it from outside.
    const auto entered = [from, to](QWidget* page) {
        return to && page->isAncestorOf(to) && !(from && page->isAncestorOf(from));
    };
    if (entered(TabSheet1))
        ShowPageSelection(EntryKind::Dos);
    else if (entered(TabSheet2))
        ShowPageSelection(EntryKind::Win);
}

void Tmain::ShowPage(QWidget* page) {
    programPageChange_ = true;
    PageControl1->setCurrentWidget(page);
    programPageChange_ = false;
}

void Tmain::SetClientHeight(int height) {
    setFixedSize(kClientWidth, height);
}

void Tmain::dropbox() {
    progselect->setFocus();
    const bool open = height() == kOpenHeight;
    // 31 heights, 5 pixels apart, each shown at once.
    for (int step = 0; step <= 30; ++step) {
        SetClientHeight(open ? kOpenHeight - 5 * step : kShutHeight + 5 * step);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void Tmain::ExitCommand() {
    session.saveonexit(*this);
    close();
}

void Tmain::runentry() {
    RunEntry(win::FromQt(runselect->text()));
    // Close on Run closes the launcher after every Run, started or not.
    if (runclose->isChecked())
        close();
}

void Tmain::setupentry() {
    SetupEntry(win::FromQt(setupselect->text()));
}

std::optional<EntryKind> Tmain::LastKind() const {
    if (last->text() == "dos")
        return EntryKind::Dos;
    if (last->text() == "win")
        return EntryKind::Win;
    return std::nullopt;
}

NameList* Tmain::ListOf(EntryKind kind) const {
    return kind == EntryKind::Dos ? doslist : winlist;
}

void Tmain::RebuildLists() {
    session.catalogue.rebuildraw();
    session.catalogue.loadlists();
    ShowLists();
}

void Tmain::AddCommand() {
    for (QLineEdit* box : {adddata_->aname, adddata_->arun, adddata_->asetup})
        box->clear();
    adddata_->winprog->setChecked(last->text() == "win");
    adddata_->ShowEditor();
    RebuildLists();
}

void Tmain::EditCommand() {
    if (progselect->text().isEmpty())
        return;
    const std::string name = win::FromQt(progs->text());
    adddata_->aname->setText(win::ToQt(IsWindowsName(name) ? droplast(name, 1) : name));
    adddata_->arun->setText(runselect->text());
    adddata_->asetup->setText(setupselect->text());
    adddata_->winprog->setChecked(last->text() == "win");
    // Only an accepted edit takes the old record away; the saved one is
    // already added in its place.
    if (adddata_->ShowEditor())
        if (const auto kind = LastKind())
            if (const int index = ListOf(*kind)->ItemIndex(); index >= 0)
                session.catalogue.deleterecord(*kind, static_cast<std::size_t>(index));
    RebuildLists();
}

void Tmain::DeleteCommand() {
    if (progselect->text().isEmpty())
        return;
    if (!yesno_->Ask("Are You Sure?"))
        return;
    session.changed = true;
    if (const auto kind = LastKind())
        if (const int index = ListOf(*kind)->ItemIndex(); index >= 0)
            session.catalogue.deleterecord(*kind, static_cast<std::size_t>(index));
    RebuildLists();
    cleardetails();
}

void Tmain::AboutCommand() {
    AboutBox_->ShowModal();
}

void Tmain::ShowShut() {
    SetClientHeight(kShutHeight);
    repaint();
}

void Tmain::ShowLists() {
    doslist->Reset();
    winlist->Reset();
    // The search's merged list and index are made as soon as the window is
    // idle, so that neither this command nor the next key release waits for
    // them (a key release that comes first makes them itself).
    QTimer::singleShot(0, this, [this] { session.catalogue.PrepareSearch(); });
    PageControl1->setTabText(0, win::ToQt(session.catalogue.DosCaption()));
    PageControl1->setTabText(1, win::ToQt(session.catalogue.WinCaption()));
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
