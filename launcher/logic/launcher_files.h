#pragma once
// The launcher's two files in the Windows directory: the catalogue games.ini
// (four lines an entry: name, RUN file, SETUP file, a separator " ") and the
// settings file tess.ini, in which a key is a line of its own and its value
// the line below it.

#include "common/line_list.h"
#include "launcher/logic/catalogue_lines.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

constexpr std::string_view kRunKey = ":run";
constexpr std::string_view kRunCloseKey = ":runc";

std::string CataloguePath(const std::string& windowsDirectory);
std::string SettingsPath(const std::string& windowsDirectory);

// The position of the first line that is exactly the key (same case, no
// blanks around it).
std::optional<std::size_t> FindKey(const LineList& ini, std::string_view key);
// The line below the key. A key on the last line has no value and counts as
// absent.
std::optional<std::string> KeyValue(const LineList& ini, std::string_view key);

// Where a catalogue file stops making sense, found when it is loaded.
struct CatalogueDamage {
    // The line (counting from 1) of the first group that is cut short, has
    // an empty name, has text on its separator line or is cut by a NUL byte.
    std::size_t line;
    // The file's bytes as they were, kept for the copy made before the
    // first save overwrites them.
    std::string original;
};

// Reads the catalogue into `rawdata` when the file exists; leaves it as it
// is otherwise. A last group that lacks only its separator loads as it is.
// A group cut short before that, one whose name is empty, one whose
// separator line holds more than blanks (a line missing above it shifts
// every line after it), or one that a NUL byte cuts (reading stops at a NUL)
// ends the catalogue: the lines from it on are left out and the damage is
// returned.
std::optional<CatalogueDamage> LoadCatalogue(const std::string& path, CatalogueLines& rawdata);

// Before the first save over a catalogue that was damaged when it was
// loaded: writes its original bytes to a new backup file, once, and gives
// the backup's path ("Cannot create file %s" when it cannot). A backup is
// never replaced, neither an earlier one nor one the user made: the file
// takes the first free name of games.ini.bak, games.ini.001.bak,
// games.ini.002.bak and so on. Nothing when there is no damaged original.
std::optional<std::string> KeepDamagedOriginal(const std::string& cataloguePath,
                                               std::optional<std::string>& damagedOriginal);

// What the settings give the launcher at start-up.
struct LauncherSettings {
    bool runClose = false;
    std::string installDirectory;
};

// Loads the settings file into `ini` ("Cannot open file %s" when it cannot)
// and reads ":runc" (only "true" checks the box) and ":run".
LauncherSettings ReadSettings(const std::string& path, LineList& ini);

// Reloads `ini` from the file (empty when there is none), sets the ":runc"
// value below the first ":runc" line, or adds "", ":runc" and the value at
// the end, and writes the file ("Cannot create file %s" when it cannot).
void WriteSettings(const std::string& path, LineList& ini, bool runClose);

// The settings file's open failure on a root where the launcher was never
// installed, followed by what to do about it.
std::string NotInstalledMessage(const std::string& openFailure, const std::filesystem::path& root);

// The messages about a damaged catalogue.
std::string DamageMessage(const std::string& path, std::size_t line);
std::string BackupMessage(const std::string& backupPath);
// The backup names in the order they are taken: number 0 is the catalogue's
// path with ".bak"; later ones put the number, three digits at least, before
// it, so that they sort in the order they were made.
std::string BackupPath(const std::string& cataloguePath, std::size_t number = 0);
