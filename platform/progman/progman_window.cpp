/*
 * Keeps a set of group windows in step with the groups on disk and carries out the menu commands
 * on the active one. Commands that change a group or item do so on disk first and then call
 * Refresh, which rescans and adds, fills or removes windows to match. groups_ maps each group's
 * name to its window and must follow renames. Changes of place or option start a single timer that
 * writes the settings once things are quiet; closing writes them at once.
 */
#include "platform/progman/progman_window.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/processes.h"
#include "platform/progman/group_window.h"
#include "platform/progman/item_icons.h"
#include "platform/progman/item_properties.h"
#include "platform/progman/progman_dialogs.h"
#include "platform/progman/start_item.h"
#include "platform/shell_links.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <set>

namespace {

// The wait counts from the last change: changes at 0, 400 and 900 ms give one save, at about 1900
// ms.
constexpr int kSaveDelayMs = 1000;

progman::Placement PlacementOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect RectOf(const progman::Placement& place) {
    return QRect(place.x, place.y, place.width, place.height);
}

// The free area of the screen that holds the place's centre, or of the
// primary screen when none does.
progman::Placement ScreenAreaFor(const progman::Placement& place) {
    // The sums are made in 64 bits, since the place may come from a settings file with values that
    // would overflow an int. A place at x 100 with width 560 has its centre at 380.
    const QPoint centre(static_cast<int>(place.x + static_cast<long long>(place.width) / 2),
                        static_cast<int>(place.y + static_cast<long long>(place.height) / 2));
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all a plain 640 by 480 area stands in, so the fitting still has bounds.
    return PlacementOf(screen ? screen->availableGeometry() : QRect(0, 0, 640, 480));
}

} // namespace

// The order matters: the settings are read before BuildMenus, which ticks Minimize on Use from
// them, and Refresh comes last because making group windows needs the area, the icons and the
// saved places.
ProgmanWindow::ProgmanWindow(std::filesystem::path programsFolder,
                             std::filesystem::path settingsFile)
    : scan_(std::move(programsFolder)), settingsFile_(std::move(settingsFile)),
      area_(new QMdiArea) {
    setWindowTitle("Program Manager");
    setWindowIcon(progman::ProgramManagerIcon());
    area_->setObjectName("groups");
    area_->setBackground(QColor(255, 255, 255));
    setCentralWidget(area_);
    // The icons are looked up by the number of their ItemKind, so the array must have a place for
    // every kind that is used as an index.
    for (std::size_t kind = 0; kind < kindIcons_.size(); ++kind)
        kindIcons_[kind] = progman::ItemIcon(static_cast<progman::ItemKind>(kind));
    if (!settingsFile_.empty())
        settings_ = progman::ReadWindowSettings(settingsFile_);
    // A saved place is fitted into a screen present now, since the one it was saved on may have
    // gone or changed size.
    if (settings_.window)
        setGeometry(RectOf(progman::FitInto(*settings_.window, ScreenAreaFor(*settings_.window))));
    else
        resize(560, 400);
    // Gives the settings a place to write even if no move or resize in the normal state ever
    // comes.
    normalPlace_ = geometry();
    BuildMenus();
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &ProgmanWindow::SaveSettings);
    Refresh();
}

// An active timer means a change not yet written, such as a move half a second before the end.
// Without this write it would be lost.
ProgmanWindow::~ProgmanWindow() {
    // Too late to show anything: the program is ending.
    if (saveTimer_.isActive())
        WriteSettings();
    // The group windows outlive this class's part of the object while the
    // widget closes; what they report then has nowhere to go.
    for (const auto& [name, window] : groups_)
        disconnect(window, nullptr, this, nullptr);
}

// The object name is the key by which action() finds the command later; the menu owns the action.
QAction* ProgmanWindow::AddAction(QMenu* menu, const char* name, const QString& text,
                                  const QKeySequence& shortcut) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void ProgmanWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    auto handle = [this](QAction* action, void (ProgmanWindow::*handler)()) {
        win::ConnectHandler(action, &QAction::triggered, this,
                            [this, handler] { (this->*handler)(); });
    };
    handle(AddAction(file, "new", "&New..."), &ProgmanWindow::NewObject);
    // Text after the tab is only displayed in the shortcut column; no key is bound to this action
    // here.
    handle(AddAction(file, "open", "&Open\tEnter"), &ProgmanWindow::Open);
    handle(AddAction(file, "delete", "&Delete", QKeySequence(Qt::Key_Delete)),
           &ProgmanWindow::Delete);
    handle(AddAction(file, "properties", "&Properties...", QKeySequence(Qt::ALT | Qt::Key_Return)),
           &ProgmanWindow::Properties);
    file->addSeparator();
    handle(AddAction(file, "run", "&Run..."), &ProgmanWindow::Run);
    file->addSeparator();
    // Leaving by the menu goes through close, and so through closeEvent, which saves the settings.
    connect(AddAction(file, "exit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    QMenu* options = menuBar()->addMenu("&Options");
    minimizeOnUse_ = AddAction(options, "minimizeOnUse", "&Minimize on Use");
    minimizeOnUse_->setCheckable(true);
    // Ticked before toggled is connected, so that restoring the saved value does not itself
    // schedule a save.
    minimizeOnUse_->setChecked(settings_.minimizeOnUse);
    connect(minimizeOnUse_, &QAction::toggled, this, &ProgmanWindow::ScheduleSave);

    windowMenu_ = menuBar()->addMenu("&Window");
    windowMenu_->setObjectName("windowMenu");
    connect(windowMenu_, &QMenu::aboutToShow, this, &ProgmanWindow::FillWindowMenu);
    // The menu is refilled whenever it is about to show, but its shortcuts must work before it has
    // ever been opened, so it is filled once now. No groups are scanned yet at this point.
    FillWindowMenu();

    QMenu* help = menuBar()->addMenu("&Help");
    handle(AddAction(help, "about", "&About Program Manager..."), &ProgmanWindow::About);
}

void ProgmanWindow::FillWindowMenu() {
    // Clearing deletes the entries the menu owns, so a pointer to one of them must not be kept
    // from one filling to the next.
    windowMenu_->clear();
    connect(AddAction(windowMenu_, "cascade", "&Cascade", QKeySequence(Qt::SHIFT | Qt::Key_F5)),
            &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
    connect(AddAction(windowMenu_, "tile", "&Tile", QKeySequence(Qt::SHIFT | Qt::Key_F4)),
            &QAction::triggered, area_, &QMdiArea::tileSubWindows);
    connect(AddAction(windowMenu_, "arrangeIcons", "&Arrange Icons"), &QAction::triggered, this,
            [this] {
                if (GroupWindow* active = ActiveGroup(); active && !active->isMinimized())
                    active->ArrangeIcons();
            });
    windowMenu_->addSeparator();
    // The groups in the suite's sorted order, each under its number.
    int number = 0;
    for (const progman::GroupListing& group : scan_.groups()) {
        ++number;
        // The first nine groups get their digit as shortcut letter: the third reads "&3 Games",
        // the twelfth "12 Games". An '&' in a group's name is doubled so that it shows as itself.
        const QString prefix =
            number < 10 ? QString("&%1 ").arg(number) : QString("%1 ").arg(number);
        QAction* entry = windowMenu_->addAction(prefix + win::ToQt(group.name).replace("&", "&&"));
        entry->setCheckable(true);
        entry->setChecked(groupWindow(group.name) == area_->activeSubWindow());
        // The name is captured as a copy, because ShowGroup scans again before it looks the group
        // up and the listing may be replaced by then.
        connect(entry, &QAction::triggered, this,
                [this, name = group.name] { ShowGroup(name, win::SW_SHOWNORMAL); });
    }
}

QAction* ProgmanWindow::action(const char* name) const {
    // The search goes through all descendants, so an entry in any menu is found; an unknown name
    // gives null.
    return findChild<QAction*>(name);
}

GroupWindow* ProgmanWindow::groupWindow(const std::string& group) const {
    // The exact name is tried first, so it wins when two groups differ only in case; the slower
    // walk serves the other spellings.
    if (auto found = groups_.find(group); found != groups_.end())
        return found->second;
    // Commands name a group without regard to case.
    for (const auto& [name, window] : groups_)
        if (CompareText(name, group) == 0)
            return window;
    return nullptr;
}

GroupWindow* ProgmanWindow::ActiveGroup() const {
    // The cast gives null both when no window is active and when the active one is not a group
    // window.
    return qobject_cast<GroupWindow*>(area_->activeSubWindow());
}

// Works in three passes: windows of groups that have gone are deleted, new groups get a window and
// changed ones their new items, and last the saved maximised ones are maximised. When Scan returns
// false nothing is touched. Pointers to the windows of groups that have gone are no longer valid
// afterwards.
void ProgmanWindow::Refresh() {
    if (!scan_.Scan())
        return;
    const std::vector<progman::GroupListing>& groups = scan_.groups();
    std::set<std::string> present;
    for (const progman::GroupListing& group : groups)
        present.insert(group.name);
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        // Removing a window from the area leaves it without an owner, so it is deleted here. The
        // erase gives the next position, as the old iterator is dead.
        area_->removeSubWindow(it->second);
        delete it->second;
        it = groups_.erase(it);
    }
    // A maximised window makes every window activated after it maximised too,
    // so restored ones are maximised once all are there.
    std::vector<GroupWindow*> toMaximize;
    for (const progman::GroupListing& group : groups) {
        // AddGroupWindow runs only for a group without a window, and it enters the window in
        // groups_, which the lines below rely on.
        if (!groups_.count(group.name) &&
            AddGroupWindow(group.name) == progman::GroupState::Maximized)
            toMaximize.push_back(groups_[group.name]);
        GroupWindow* window = groups_[group.name];
        // Unchanged groups are left alone, so a rescan does not disturb what their windows show.
        if (window->items() != group.items)
            window->SetItems(group.items);
    }
    for (GroupWindow* window : toMaximize)
        window->showMaximized();
}

progman::GroupState ProgmanWindow::AddGroupWindow(const std::string& group) {
    auto* window = new GroupWindow(group, [this](const std::string& name, const std::string& item) {
        return IconFor(name, item);
    });
    area_->addSubWindow(window);
    groups_[group] = window;
    win::ConnectHandler(
        window, &GroupWindow::itemActivated, this,
        [this, window](const std::string& item) { StartItem(window->group(), item); });
    connect(window, &GroupWindow::placeChanged, this, &ProgmanWindow::ScheduleSave);
    // settings_ stays as it was read at the start, so a group that turns up later is placed by
    // what the file said then.
    const auto& placements = settings_.groups;
    const auto placed =
        std::find_if(placements.begin(), placements.end(),
                     [&](const progman::GroupPlacement& p) { return p.group == group; });
    // A group without a saved place is shown wherever the area puts it.
    if (placed == placements.end()) {
        window->show();
        return progman::GroupState::Normal;
    }
    // A group window lies within the groups' area, which is no larger than
    // a screen.
    const progman::Placement screen = ScreenAreaFor(PlacementOf(geometry()));
    // Places of group windows are relative to the area, so only the screen's size counts: for a
    // screen of 1024 by 768 that begins at x 1280 the bounds are 0, 0, 1024, 768.
    window->setGeometry(
        RectOf(progman::FitInto(placed->place, {0, 0, screen.width, screen.height})));
    if (placed->state == progman::GroupState::Minimized)
        window->showMinimized();
    else
        window->show();
    return placed->state;
}

// Follows the item's shortcut to its target on the host. A shortcut that cannot be read, or whose
// target has no host path, gets the icon for a missing file.
QIcon ProgmanWindow::IconFor(const std::string& group, const std::string& item) {
    const auto link = win::ReadShellLink(progman::ItemLinkPath(group, item));
    const auto target = link ? win::ToHostPath(link->targetPath) : std::nullopt;
    if (!target)
        return kindIcons_[static_cast<std::size_t>(progman::ItemKind::MissingFile)];
    // Many items start the same few programs: each program's file is read
    // once while it stays as it was.
    return targetIcons_.Get(*target, [this](const std::filesystem::path& program) {
        const progman::ItemKind kind = progman::KindOfHostFile(program);
        // A Windows program shows its own icon if it has one; everything else, and a program
        // without one, falls back to the icon of its kind.
        if (kind == progman::ItemKind::WindowsProgram)
            if (QIcon own = progman::ProgramOwnIcon(program); !own.isNull())
                return own;
        return kindIcons_[static_cast<std::size_t>(kind)];
    });
}

// Refreshes first, so that a group just made on disk already has its window. A name that still has
// none is ignored.
void ProgmanWindow::ShowGroup(const std::string& group, int showCommand) {
    Refresh();
    GroupWindow* window = groupWindow(group);
    if (!window)
        return;
    // Noted after the refresh, which may delete windows, and before the switch, since showing a
    // window can make it the active one.
    QMdiSubWindow* wasActive = area_->activeSubWindow();
    bool activate = true;
    switch (showCommand) {
    case win::SW_HIDE:
        return; // a group window is never hidden
    case win::SW_SHOWMINIMIZED:
        window->showMinimized();
        break;
    case 3: // SW_SHOWMAXIMIZED
        window->showMaximized();
        break;
    case 4: // SW_SHOWNOACTIVATE
        window->showNormal();
        activate = false;
        break;
    case win::SW_MINIMIZE:
    case win::SW_SHOWMINNOACTIVE:
        window->showMinimized();
        activate = false;
        break;
    // Both leave the window's state alone and differ only in whether it is activated.
    case 5: // SW_SHOW: as it is
    case 8: // SW_SHOWNA
        window->show();
        activate = showCommand == 5;
        break;
    // Takes the normal command, 1, and any number not listed above.
    default:
        window->showNormal();
        break;
    }
    if (activate)
        area_->setActiveSubWindow(window);
    else if (wasActive && wasActive != window && !wasActive->isMinimized())
        area_->setActiveSubWindow(wasActive);
}

// The tick is read from the menu entry, which holds the current choice, rather than from
// settings_.
void ProgmanWindow::StartItem(const std::string& group, const std::string& item) {
    progman::StartItem(group, item);
    if (minimizeOnUse_->isChecked())
        showMinimized();
}

void ProgmanWindow::NewObject() {
    GroupWindow* active = ActiveGroup();
    const auto kind = progman::AskNewKind(this, active != nullptr);
    if (!kind)
        return;
    if (*kind == progman::NewKind::Group) {
        const auto name = progman::AskGroupName(this, {});
        // NewGroup's result, not the typed text, names the group to show, and ShowGroup's refresh
        // makes its window.
        if (name)
            ShowGroup(progman::NewGroup(*name), win::SW_SHOWNORMAL);
        return;
    }
    const auto properties = progman::AskItemProperties(this, {});
    if (!properties || !active)
        return;
    // The empty item name stands for an item that does not exist yet. The result is the name to
    // select, and the refresh must come first so that the window has the new item.
    const std::string item = progman::WriteItemProperties(active->group(), {}, *properties);
    Refresh();
    active->SelectItem(item);
}

// A minimised group, or one with no item selected, is itself what gets opened; otherwise the
// selected item is started.
void ProgmanWindow::Open() {
    GroupWindow* active = ActiveGroup();
    if (!active)
        return;
    const std::string item = active->SelectedItem();
    if (active->isMinimized() || item.empty())
        ShowGroup(active->group(), win::SW_SHOWNORMAL);
    else
        StartItem(active->group(), item);
}

void ProgmanWindow::Delete() {
    GroupWindow* active = ActiveGroup();
    if (!active)
        return;
    // A minimised group hides its selection, so the command then means the group. An empty item
    // name carries that choice through the question and the deletion.
    const std::string item = active->isMinimized() ? std::string() : active->SelectedItem();
    const std::string question =
        item.empty() ? "Are you sure you want to delete the group '" + active->group() + "'?"
                     : "Are you sure you want to delete the item '" + item + "'?";
    QMessageBox box(QMessageBox::Question, "Delete", win::ToQt(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    // Names are put into the text as they are, and plain text keeps any markup characters in them
    // from being interpreted.
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter straight away therefore deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    if (item.empty())
        progman::DeleteGroup(active->group());
    else
        progman::DeleteItem(active->group(), item);
    Refresh();
}

void ProgmanWindow::Properties() {
    GroupWindow* active = ActiveGroup();
    if (!active)
        return;
    // A copy, since the old name is still needed after the window has been renamed.
    const std::string group = active->group();
    const std::string item = active->isMinimized() ? std::string() : active->SelectedItem();
    if (item.empty()) {
        const auto name = progman::AskGroupName(this, group);
        if (!name)
            return;
        const std::string renamed = progman::RenameGroup(group, *name);
        if (renamed != group) {
            // The window is moved to its new key before the refresh. Otherwise, after Games became
            // Tools, Refresh would find Games gone, delete its window and make another for Tools,
            // losing its current place.
            groups_.erase(group);
            groups_[renamed] = active;
            active->Rename(renamed);
        }
        Refresh();
        return;
    }
    const auto properties =
        progman::AskItemProperties(this, progman::ReadItemProperties(group, item));
    if (!properties)
        return;
    // The name written may differ from the old one, so the selection below uses this result.
    const std::string written = progman::WriteItemProperties(group, item, *properties);
    // Under the same name the item's icon is chosen afresh as it is next shown.
    active->ForgetIcon(item);
    Refresh();
    active->SelectItem(written);
}

void ProgmanWindow::Run() {
    const auto request = progman::AskRun(this);
    // An empty line or one of spaces only is treated like a cancelled dialog.
    if (!request || request->commandLine.find_first_not_of(' ') == std::string::npos)
        return;
    progman::StartCommandLine(request->commandLine, {}, request->minimized);
    if (minimizeOnUse_->isChecked())
        showMinimized();
}

void ProgmanWindow::About() {
    QMessageBox box(QMessageBox::Information, "About Program Manager",
                    "Program Manager\n\nThe program groups of the Windows stand-in: every folder "
                    "under Start Menu\\Programs, with its shortcuts as items.",
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(progman::ProgramManagerIcon().pixmap(32, 32));
    box.exec();
}

void ProgmanWindow::ScheduleSave() {
    // Starting a running timer begins its wait again, so a drag with its many move events ends in
    // a single write.
    if (!settingsFile_.empty())
        saveTimer_.start();
}

// A success clears the flag, so the next failure is reported anew. The folder test takes an error
// code so that it reports trouble as false instead of throwing.
void ProgmanWindow::SaveSettings() {
    if (WriteSettings()) {
        saveFailureShown_ = false;
        return;
    }
    std::error_code error;
    if (saveFailureShown_ || !std::filesystem::is_directory(settingsFile_.parent_path(), error))
        return;
    // Set before the report, so that another failing save during it would stay silent.
    saveFailureShown_ = true;
    win::ShowFailure("Cannot save the settings of Program Manager (the places of its windows "
                     "and Minimize on Use) in progman.ini");
}

bool ProgmanWindow::WriteSettings() {
    // This write covers any change still waiting, so the pending save is dropped, also when the
    // call comes from closing.
    saveTimer_.stop();
    // Having nowhere to write is no failure, so it counts as success and nothing is reported.
    if (settingsFile_.empty())
        return true;
    progman::WindowSettings settings;
    settings.minimizeOnUse = minimizeOnUse_->isChecked();
    // The window's last normal place is written, even while it is minimised or maximised.
    settings.window = PlacementOf(normalPlace_);
    for (const auto& [name, window] : groups_) {
        progman::GroupPlacement group{name, progman::GroupState::Normal, {}};
        if (window->isMinimized())
            group.state = progman::GroupState::Minimized;
        else if (window->isMaximized())
            group.state = progman::GroupState::Maximized;
        // While a group window is minimised or maximised its geometry is not the place to restore,
        // so its remembered normal place is preferred; the geometry serves when that is not valid.
        const QRect place =
            window->normalPlace().isValid() ? window->normalPlace() : window->geometry();
        group.place = PlacementOf(place);
        settings.groups.push_back(std::move(group));
    }
    return progman::WriteWindowSettings(settingsFile_, settings);
}

void ProgmanWindow::closeEvent(QCloseEvent* event) {
    // Saving here stops the timer, so the destructor writes again only if something changes after
    // this.
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void ProgmanWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Taken only in the normal state; otherwise the place of a maximised or minimised window would
    // replace the one to return to.
    if (windowState() == Qt::WindowNoState)
        normalPlace_ = geometry();
    ScheduleSave();
}

void ProgmanWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Maximising also arrives as a resize, and the full-screen size must not be remembered as the
    // normal one.
    if (windowState() == Qt::WindowNoState)
        normalPlace_ = geometry();
    ScheduleSave();
}
