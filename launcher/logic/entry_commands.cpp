/*
 * Turns the editor's fields into record lines and applies them to the catalogue. Some functions
 * work on a catalogue alone; the Finish functions and DeleteCurrent work on a session and end in
 * RebuildSession, which rebuilds the catalogue before the current entry is looked up in it.
 * FinishAdd and FinishEdit also tell the session which record was added or edited.
 */
#include "launcher/logic/entry_commands.h"

void RebuildCatalogue(Catalogue& catalogue) {
    catalogue.Rebuild();
}

void AddEntry(Catalogue& catalogue, const EditorFields& fields) {
    catalogue.addrecord(RecordLineOf(fields));
    RebuildCatalogue(catalogue);
}

void ReplaceEntry(Catalogue& catalogue, EntryKind kind, std::size_t item,
                  const EditorFields& fields) {
    // The new record goes at the end of the DOS records, after every
    // position that the old one may hold.
    catalogue.addrecord(RecordLineOf(fields));
    catalogue.deleterecord(kind, item);
    RebuildCatalogue(catalogue);
}

void DeleteEntry(Catalogue& catalogue, EntryKind kind, std::size_t item) {
    catalogue.deleterecord(kind, item);
    RebuildCatalogue(catalogue);
}

void RebuildSession(LauncherSession& session) {
    RebuildCatalogue(session.catalogue);
    session.current.ListsLoaded(session.catalogue);
}

EditorFields AddOpening(const CurrentEntry& current) {
    EditorFields fields;
    fields.windowsProgram = current.Kind() == EntryKind::Win;
    return fields;
}

std::optional<EditorFields> EditOpening(const CurrentEntry& current) {
    const Details& shown = current.Shown();
    // The item is tested for presence, not value, so item 0 can be edited.
    if (shown.search.empty() || !current.Item())
        return std::nullopt;
    return EditorFields{.name = IsWindowsName(shown.name) ? droplast(shown.name, 1) : shown.name,
                        .run = shown.run,
                        .setup = shown.setup,
                        .windowsProgram = current.Kind() == EntryKind::Win};
}

void FinishAdd(LauncherSession& session, const EditorOutcome& outcome) {
    if (outcome.savePressed)
        session.current.SaveEmptiedBoxes();
    if (outcome.saved) {
        session.changed = true;
        const std::string record = RecordLineOf(*outcome.saved);
        session.catalogue.addrecord(record);
        session.EntryAdded(record);
    }
    RebuildSession(session);
}

void FinishEdit(LauncherSession& session, const EditorOutcome& outcome) {
    // Kind and item are read first, since SaveEmptiedBoxes and the rebuild act on the current
    // entry.
    const std::optional<EntryKind> kind = session.current.Kind();
    const std::optional<std::size_t> item = session.current.Item();
    if (outcome.savePressed)
        session.current.SaveEmptiedBoxes();
    if (outcome.saved) {
        session.changed = true;
        const std::string record = RecordLineOf(*outcome.saved);
        // EntryEdited needs the old record's text, so it runs before the lists change; a position
        // past the end of the list counts as an added entry instead.
        if (kind && item && *item < session.catalogue.records(*kind).size())
            session.EntryEdited(session.catalogue.records(*kind)[*item], record);
        else
            session.EntryAdded(record);
        // Adding before deleting, as ReplaceEntry does, leaves the old record's position
        // unchanged.
        session.catalogue.addrecord(record);
        if (kind && item)
            session.catalogue.deleterecord(*kind, *item);
    }
    RebuildSession(session);
}

bool DeleteAsks(const CurrentEntry& current) {
    return !current.Shown().search.empty() && current.Item();
}

void DeleteCurrent(LauncherSession& session) {
    const std::optional<EntryKind> kind = session.current.Kind();
    const std::optional<std::size_t> item = session.current.Item();
    session.changed = true;
    if (kind && item)
        session.catalogue.deleterecord(*kind, *item);
    RebuildSession(session);
    // The details are emptied after the rebuild, because ListsLoaded works on the current entry
    // again.
    session.current.ClearDetails();
}
