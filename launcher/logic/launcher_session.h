#pragma once
// The launcher's catalogue and settings for one run of the program: the
// start-up sequence that fills them and the exit routine that offers to save
// them.

#include "common/line_list.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/current_entry.h"
#include "launcher/logic/entry_settings.h"

#include <optional>
#include <string>
#include <unordered_set>

class LauncherView;

class LauncherSession {
  public:
    Catalogue catalogue;
    // The settings file's lines as last read or written.
    LineList ini;
    // Set by a saved Add or Edit and a confirmed Delete; cleared at start-up
    // and at the end of every exit routine.
    bool changed = false;
    // The entry the window shows and its commands act on.
    CurrentEntry current;

    // Each DOS entry's own settings as this run sees them: an Edit's
    // entry keeps its settings under its new name at once, while the file
    // changes with the catalogue, when it is saved.
    const EntrySettings& entrySettings() const { return entrySettings_; }
    // Saves an entry's settings (the window's Save). An entry as the
    // catalogue file holds it has them written at once; one added or
    // changed since the catalogue was last saved keeps them until the
    // catalogue is saved, and loses them with its changes.
    void SaveEntrySettings(const std::string& key, DosSettings settings);
    // The key of the current entry when it is a DOS entry of the lists.
    std::optional<std::string> CurrentDosKey() const;
    // The Add and Edit that were saved in the editor, by their record lines.
    void EntryAdded(std::string_view record);
    void EntryEdited(std::string_view before, std::string_view after);

    const std::string& WindowsDirectory() const { return windowsDirectory_; }
    // The ":run" value of the settings file; empty until it has been read.
    const std::string& InstallDirectory() const { return installDirectory_; }

    // The start-up sequence, run once when the main window is first shown.
    // A missing settings file raises "Cannot open file %s" as its last step,
    // with everything before it done.
    void Startup(LauncherView& view);

    // The exit routine: asks "Save Changes?" when the catalogue changed and
    // saves it on "Yes", then rewrites the settings file. A file that cannot
    // be written stops it there with `changed` kept.
    void saveonexit(LauncherView& view);

    // The progress bar's steps after loading and after saving; no pause
    // between steps.
    void fillbar(LauncherView& view) const;
    void emptybar(LauncherView& view) const;

  private:
    void savecatalogue(LauncherView& view);
    // The entry settings file made to follow the catalogue just saved.
    void SaveSettingsWithCatalogue();

    EntrySettings entrySettings_;
    // The settings as the file holds them.
    EntrySettings savedSettings_;
    // Why the settings file could not be read at start-up; it is then never
    // written, so that it is not replaced by less than it holds.
    std::optional<std::string> settingsUnread_;
    // The keys of entries added, or given a new name or RUN file, since the
    // catalogue was last saved.
    std::unordered_set<std::string> unsavedKeys_;

    std::string windowsDirectory_;
    std::string installDirectory_;
    // The catalogue file as loaded, when it was damaged; it is copied beside
    // the catalogue before the first save overwrites it.
    std::optional<std::string> damagedOriginal_;
};
