#pragma once
// Add, Edit and Delete: the catalogue changes of the entry editor and the
// yes/no question, on the catalogue alone or on the current entry. Every
// change ends with the catalogue's rebuild.
//
// The record lines come from fields that the editor has accepted: a name,
// a RUN file and a SETUP file that are not missing (FindMissing) and hold no
// field separator (BoxWithSeparator).

#include "launcher/logic/catalogue.h"
#include "launcher/logic/entry_editor.h"
#include "launcher/logic/launcher_session.h"

#include <cstddef>
#include <optional>

// The raw lines from the record lists, then the lists from the raw lines.
void RebuildCatalogue(Catalogue& catalogue);
// Adds an entry.
void AddEntry(Catalogue& catalogue, const EditorFields& fields);
// Replaces the entry at that item of a kind's list (its kind may change).
void ReplaceEntry(Catalogue& catalogue, EntryKind kind, std::size_t item,
                  const EditorFields& fields);
// Deletes the entry at that item of a kind's list.
void DeleteEntry(Catalogue& catalogue, EntryKind kind, std::size_t item);

// The editor's boxes for Add: empty, "Windows Program" checked when the
// current kind is Windows.
EditorFields AddOpening(const CurrentEntry& current);
// The editor's boxes for Edit: the current entry's texts and kind. None
// (Edit does nothing) while the search box is empty or no item is current.
std::optional<EditorFields> EditOpening(const CurrentEntry& current);
// After the editor opened by Add or Edit closed: the saved entry added (in
// place of the current one for Edit), the catalogue changed and rebuilt.
void FinishAdd(LauncherSession& session, const EditorOutcome& outcome);
void FinishEdit(LauncherSession& session, const EditorOutcome& outcome);
// Whether Delete asks "Are You Sure?": not while the search box is empty or
// no item is current.
bool DeleteAsks(const CurrentEntry& current);
// Delete answered "Yes": the current entry goes and the details empty.
void DeleteCurrent(LauncherSession& session);
// The catalogue rebuilt after a change made elsewhere, with the current
// entry found again in it.
void RebuildSession(LauncherSession& session);
