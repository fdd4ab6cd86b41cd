#pragma once
// The catalogue from a shell: the launcher's commands that list, start, add
// and delete entries without a window. They load games.ini as the window's
// start-up does, change it through the same routines as the window's Add and
// Delete (the same field checks, the same rebuild) and save it as the
// window's exit does, backup of a damaged file included. A command that
// writes holds the catalogue lock; one that reads takes none.
//
// Texts from and to the shell are UTF-8; the catalogue's Windows-1252 bytes
// are converted here. Each command returns its exit status and writes its
// result to `out` and its refusal or failure to `err`.

#include "launcher/logic/entry_editor.h"
#include "launcher/logic/record_line.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The exit statuses of the launcher's commands.
constexpr int kCommandDone = 0;
constexpr int kCommandRefused = 1;
constexpr int kCommandBadUsage = 2;
constexpr int kCommandLocked = 3;

// Runs a command; a failure the platform raises ends it with its message
// and a full stop on `err` and kCommandRefused, as the window's error box
// shows it.
int Guarded(std::ostream& err, const std::function<int()>& command);
// Runs a command that changes the catalogue while it holds the lock;
// kCommandLocked when a window or another writing command holds it.
int Writing(std::ostream& err, const std::function<int()>& command);

enum class ListForm { Table, Json };

// Every entry in the merged order: its kind ("DOS" or "Windows"), its name
// (without the Windows marker), its RUN file and its SETUP file. The table
// gives one line per entry with the four separated by tabs, each text
// percent-encoded where it holds a tab, a line break or a percent sign (see
// AppendTableField); JSON an array of objects with the keys kind, name, run
// and setup, one entry per line.
int ListCatalogue(ListForm form, std::ostream& out, std::ostream& err);

// Run, Setup, or Setup recorded (recorded_setup.h).
enum class StartAction { Run, Setup, RecordedSetup };

// Which entry a start means: by default the entry whose name is the text
// (without regard to letter case, as the lists order names), of a kind or
// either, and of several such the one at `index` (from 1, in the list's
// order); with `search`, the entry that typing the text into the search box
// would select, as the window finds it.
struct EntryChoice {
    std::string text; // UTF-8, as typed
    bool search = false;
    std::optional<EntryKind> kind;
    std::optional<std::size_t> index;
};

// Starts the RUN or SETUP file of the chosen entry, as the window's Run and
// Setup start it. Refused when no entry has the name, when several have it
// and none is chosen among them (they are listed then), when the search
// selects nothing (an empty text or catalogue), when the entry has nothing
// to start (a SETUP file of "none") or when the start fails.
int StartChosenEntry(StartAction action, const EntryChoice& choice, std::ostream& out,
                     std::ostream& err);

// Shows or changes the own DOSBox settings of the DOS entry that a choice by
// name means (as for a start; no search). Without changes it prints the
// entry's settings, one "section.key=value" a line. Changes are written
// "name=value" as ParseDosBoxSetting reads them, an empty value removing
// one; all are checked first, and one refused changes nothing. Changes are
// written under the catalogue's lock, and the settings are printed after.
int EntrySettingsCommand(const EntryChoice& choice, const std::vector<std::string>& changes,
                         std::ostream& out, std::ostream& err);

// Prints, as a line of the list's table, the entry that typing the text
// into the search box would select; starts nothing.
int FindEntry(std::string_view typed, std::ostream& out, std::ostream& err);

// Undoes the latest recorded setup kept under the entry name (UTF-8).
int UndoRecordedSetup(std::string_view name, std::ostream& out, std::ostream& err);

// Adds the entry that the editor's Save would add for these boxes (UTF-8),
// refused as Save refuses them, and saves the catalogue.
int AddCatalogueEntry(const EditorFields& fields, std::ostream& out, std::ostream& err);

// The entries to delete: those of a kind whose name is exactly the text.
// When several match, either all of them or the one at `index` (from 1, in
// the list's order) go; without either the command refuses and lists them.
struct DeleteRequest {
    std::string name;
    bool windows = false;
    bool all = false;
    std::optional<std::size_t> index;
};
int DeleteCatalogueEntries(const DeleteRequest& request, std::ostream& out, std::ostream& err);

// Writes every entry, in the merged order, to a CSV file (a host path): a
// header record Kind,Name,RUN,SETUP, then one record per entry with the
// fields of the list. The file is replaced whole or not at all. A file that
// is the catalogue itself (the same file by device and inode, through a
// link or another spelling of its name) is refused and nothing written.
int ExportCatalogueCsv(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Adds the entries of a CSV file in the form the export writes (the header
// record may be left out; blank lines are skipped). A record is refused, with
// its line, when it is malformed, has another number of fields than four, a
// kind other than DOS or Windows, a character that Windows-1252 cannot hold,
// or fields that the editor's Save would refuse; then nothing is added. An
// entry that is already in the catalogue with the same name, kind, RUN and
// SETUP file, or that the file holds twice, is added once.
int ImportCatalogueCsv(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
