#pragma once
// Importing a folder of programs: the folder is walked (a few levels deep,
// links never followed), every folder that holds DOS, Windows or batch
// programs becomes one proposed entry, and the entries whose RUN file the
// catalogue holds already are left out.
//
// The rules for one program folder:
// - Programs are the files named *.EXE, *.COM or *.BAT whose format is a DOS
//   or Windows program or a batch file (the platform's program kinds).
// - A setup program is one whose name starts with setup, install, unins or
//   config (any letter case); it is never the main program.
// - The main program is the one named like its folder, else the largest,
//   else (of equal sizes) the first by name.
// - SETUP is the folder's setup program (setup* before install* before
//   config*, an uninstaller never), or `none`.
// - The name is the folder's name without trailing "+" signs (the main
//   program's for a drive's root); a Windows main program makes a Windows
//   entry.
// - RUN and SETUP are full Windows paths on the drive that holds the folder.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/entry_editor.h"
#include "platform/dosbox_settings.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How many levels of folders below the imported folder are searched.
constexpr int kImportDepth = 4;

// The SETUP text of an entry without a setup program, which the launcher's
// Setup does not start.
constexpr std::string_view kNoSetupProgram = "none";

struct ProposedEntry {
    // The program folder (a full Windows path).
    std::string folder;
    EditorFields fields;
    // The disc images beside a DOS program (DiscImageNames), by name.
    std::vector<std::string> images = {};
};

// The disc set that an imported DOS entry gets of its own.
struct AttachedDiscs {
    std::string run; // the entry's RUN file
    std::string key; // the entry's, in the settings file (entry_settings.h)
    win::OwnDiscDrive drive;
};

// Something met on the walk that gives no entry, and why.
struct ImportNote {
    std::string path;
    std::string reason;
};

// A drive letter of its own for the imported folder, mapped so that DOS
// can reach the DOS programs in it.
struct OwnDrive {
    char letter;
    std::string host; // the folder's host path (UTF-8)
};

struct ImportProposal {
    std::vector<ProposedEntry> entries;
    std::vector<ImportNote> skipped;
    // DOS entries in a folder on drive Z:, which DOSBox keeps for itself;
    // MapOwnDrive makes them startable.
    std::vector<ProposedEntry> onDosBoxDrive;
    std::optional<OwnDrive> ownDrive;
    // Filled by AttachDiscs.
    std::vector<AttachedDiscs> discs;
};

// The entries proposed for the program folders in a folder (a full Windows
// path) and below it. nullopt when the folder cannot be read or is reached
// through a symbolic link.
std::optional<ImportProposal> ProposeImport(std::string_view windowsFolder,
                                            int maxDepth = kImportDepth);

// Gives the DOS entries on drive Z: a drive letter of their own: the first
// letter from D: on that the drives file leaves free is mapped (by the
// caller) to the imported folder (a full Windows path), and their RUN and
// SETUP files are spelled on it. Without a free letter they are noted as
// passed over.
void MapOwnDrive(ImportProposal& proposal, std::string_view importedFolder);

// Gives every proposed DOS entry with disc images beside its program a disc
// set of its own, on the first letter from D: on that neither the drives
// file nor the drive of its own takes; an image that cannot be read is
// noted as passed over, and the entry gets no set then.
void AttachDiscs(ImportProposal& proposal);

// Moves to the skipped notes every entry whose RUN file (compared in the
// suite's order, without regard to case) the catalogue holds already or an
// earlier entry of the proposal has.
void SkipCatalogued(ImportProposal& proposal, const Catalogue& catalogue);

// Adds the entries to the catalogue and rebuilds it once.
void AddProposedEntries(Catalogue& catalogue, const std::vector<ProposedEntry>& entries);

// The table of a proposal: a line for the drive of its own, if any, one
// line per entry to add, one per disc set attached, then one per note, in
// UTF-8.
void PrintProposal(const ImportProposal& proposal, std::ostream& out);

struct ImportRequest {
    // The folder as typed in a shell (UTF-8): a host path, or a Windows path
    // starting with its drive letter.
    std::string folder;
    // Prints the table and writes nothing.
    bool dryRun = false;
};

// The import command: proposes the entries, prints the table on out, and
// unless it is a dry run adds them to the catalogue and saves it as the
// launcher's window saves it, holding the catalogue lock. Gives the exit
// status of the launcher's catalogue commands; a failure or refusal is told
// on err, and nothing is written then. A damaged catalogue is refused: many
// entries would be added to one whose later entries were lost.
int RunImportCommand(const ImportRequest& request, std::ostream& out, std::ostream& err);
