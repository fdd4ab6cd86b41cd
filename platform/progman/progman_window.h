#pragma once
// The Program Manager window: a group window for every group in its
// multiple-document area, menus File, Options, Window and Help. It follows the
// groups on disk (Refresh), shows groups as ShowGroup asks, starts an item on
// a double click or Enter, and remembers where its group windows were in a
// settings file.

#include "platform/progman/file_facts.h"
#include "platform/progman/group_scan.h"
#include "platform/progman/item_kind.h"
#include "platform/progman/program_groups.h"
#include "platform/progman/window_settings.h"

#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class GroupWindow;
class QAction;
class QMdiArea;
class QMenu;

class ProgmanWindow : public QMainWindow {
    Q_OBJECT
  public:
    // programsFolder: the host folder of C:\WINDOWS\Start Menu\Programs.
    // settingsFile: where the window's places are kept; empty: nowhere.
    explicit ProgmanWindow(std::filesystem::path programsFolder,
                           std::filesystem::path settingsFile = {});
    ~ProgmanWindow() override;

    // Shows the groups as they are on disk now; a group window changes only
    // when its group has, and keeps its selected item.
    void Refresh();

    // Shows, activates or minimises a group's window as a ShowGroup command
    // number says (the Windows show commands: 1 normal, 2 minimised,
    // 3 maximised, 4 and 8 without activating, 6 and 7 minimised without
    // activating).
    void ShowGroup(const std::string& group, int showCommand);

    QMdiArea* area() const { return area_; }
    // The window of a group (by folder name); null when it has none.
    GroupWindow* groupWindow(const std::string& group) const;
    // A menu command by its object name ("open", "delete", "run", ...).
    QAction* action(const char* name) const;

    // Writes where the windows are now. A save that fails is reported in the
    // general error box, once until a save succeeds again; a root that has
    // gone is not (the program is ending).
    void SaveSettings();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text,
                       const QKeySequence& shortcut = {});
    // Makes a group's window where it was last time; returns the state it had,
    // leaving a maximised one to be maximised by the caller.
    progman::GroupState AddGroupWindow(const std::string& group);
    GroupWindow* ActiveGroup() const;
    QIcon IconFor(const std::string& group, const std::string& item);
    void StartItem(const std::string& group, const std::string& item);
    void FillWindowMenu();
    void ScheduleSave();
    // False when the settings could not be written.
    bool WriteSettings();

    void NewObject();
    void Open();
    void Delete();
    void Properties();
    void Run();
    void About();

    progman::GroupScan scan_;
    std::filesystem::path settingsFile_;
    progman::WindowSettings settings_;
    QMdiArea* area_;
    QMenu* windowMenu_ = nullptr;
    QAction* minimizeOnUse_ = nullptr;
    std::map<std::string, GroupWindow*> groups_;
    std::array<QIcon, 6> kindIcons_;
    progman::FileFactsCache<QIcon> targetIcons_; // by the program's host path
    QTimer saveTimer_;
    bool saveFailureShown_ = false;
    QRect normalPlace_;
};
