#include "launcher/logic/catalogue_commands.h"

#include "common/text_order.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/catalogue_csv.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/current_entry.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_discs.h"
#include "launcher/logic/entry_settings.h"
#include "launcher/logic/launcher_files.h"
#include "launcher/logic/program_start.h"
#include "launcher/logic/recorded_setup.h"
#include "launcher/logic/shell_text.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/find_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The catalogue as the window's start-up loads it, and saved as its exit
// saves it.
class CatalogueFile {
  public:
    // Whether the lists are made at once, or only when a listing needs them.
    enum class Lists { Now, WhenNeeded };

    // Loads games.ini; a damaged file is said on `err` as the window says
    // it, and the entries before the damage are loaded.
    explicit CatalogueFile(std::ostream& err, Lists lists = Lists::Now)
        : path_(CataloguePath(win::RequireWindowsDirectory(144))) {
        std::optional<CatalogueDamage> damage = LoadCatalogue(path_, catalogue.rawdata);
        if (lists == Lists::Now)
            MakeLists();
        if (damage) {
            damagedOriginal_ = std::move(damage->original);
            err << win::AnsiToUtf8(DamageMessage(path_, damage->line)) << '\n';
        }
    }

    // Must run while the lock is held, which the commands ensure by calling it just from bodies
    // passed to Writing. A platform failure raised here is left to Guarded.
    void Save(std::ostream& err) {
        // The backup comes before the save because the save writes to the same path, and after it
        // the damaged bytes would be found only in memory.
        if (const auto backup = KeepDamagedOriginal(path_, damagedOriginal_))
            err << win::AnsiToUtf8(BackupMessage(*backup)) << '\n';
        catalogue.rawdata.saveToFile(path_);
    }

    // The catalogue's path as the shell shows it.
    std::string ShownPath() const { return win::AnsiToUtf8(path_); }

    // Visits every record line in the merged order and gives their number.
    // A file in that order already, as every file the launcher wrote is, is
    // read straight from its lines without making the lists; any other has
    // its merged list sorted once, as the window's start-up sorts it, and
    // no other list made.
    std::size_t ForEachMergedRecord(const std::function<void(std::string_view)>& visit) {
        if (!mergedListMade_) {
            if (const auto count = VisitInFileOrder(catalogue.rawdata, visit))
                return *count;
            catalogue.LoadMergedList();
            mergedListMade_ = true;
        }
        // The records lie in the file's order in memory: each is asked for
        // a few records ahead of its use.
        const std::vector<std::string_view>& merged = catalogue.templist();
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (i + kAhead < merged.size())
                __builtin_prefetch(merged[i + kAhead].data());
            visit(merged[i]);
        }
        return merged.size();
    }

    Catalogue catalogue;

  private:
    void MakeLists() {
        catalogue.loadlists();
        mergedListMade_ = true;
    }

    // The records of the lines' groups of four, each made in one reused
    // buffer as the lists make it (name "^" RUN "^" SETUP), handed on in the
    // file's order when that is the merged order: the records do not
    // decrease in the suite's order, and no field holds a caret, which would
    // move the fields. A DOS record never equals a Windows one (the marker
    // stands before the first caret), so the merged list, a stable sort of
    // the DOS records and then the Windows ones, is then the file's order.
    // None, with nothing visited, otherwise.
    static std::optional<std::size_t>
    VisitInFileOrder(const CatalogueLines& lines,
                     const std::function<void(std::string_view)>& visit) {
        const auto walk = [&lines](const auto& onRecord) {
            std::array<std::string_view, 3> fields;
            std::size_t inGroup = 0;
            std::string record;
            bool going = true;
            lines.ForEachLine([&](std::string_view line) {
                if (!going)
                    return;
                if (inGroup < fields.size())
                    fields[inGroup] = line;
                if (++inGroup == fields.size()) {
                    record.clear();
                    for (std::size_t i = 0; i < fields.size(); ++i) {
                        going = going && fields[i].find(kFieldSeparator) == std::string_view::npos;
                        if (i > 0)
                            record += kFieldSeparator;
                        record += fields[i];
                    }
                    going = going && onRecord(record);
                }
                inGroup %= 4;
            });
            // A group cut short is left to the lists to refuse.
            return going && (inGroup == 0 || inGroup == fields.size());
        };
        std::string previous;
        std::size_t count = 0;
        const bool ordered = walk([&](const std::string& record) {
            if (count++ > 0 && CompareText(previous, record) > 0)
                return false;
            previous = record;
            return true;
        });
        if (!ordered)
            return std::nullopt;
        walk([&](const std::string& record) {
            visit(record);
            return true;
        });
        return count;
    }

    std::string path_;
    std::optional<std::string> damagedOriginal_;
    bool mergedListMade_ = false;
};

} // namespace

// Runs a command; a failure the platform raises ends it with its message
// and a full stop, as the window's error box shows it.
int Guarded(std::ostream& err, const std::function<int()>& command) {
    // Only win::Failure is turned into a message and a status; other exceptions pass through to
    // the caller. Objects built inside the command, such as a lock, are destroyed before the
    // handler writes its message.
    try {
        return command();
    } catch (const win::Failure& failure) {
        err << win::AnsiToUtf8(failure.what()) << ".\n";
        return kCommandRefused;
    }
}

// Runs a command that changes the catalogue while it holds the lock.
int Writing(std::ostream& err, const std::function<int()>& command) {
    // The whole body runs inside Guarded because finding the Windows directory, taking the lock
    // and the command itself may each raise a platform failure.
    return Guarded(err, [&] {
        // The lock is a local of this body, so it outlives the CatalogueFile that the command
        // creates and covers the load, the change and the save as one unit. Loading before the
        // lock was held could save over another command's change.
        CatalogueLock lock;
        switch (lock.HoldForWriting()) {
        case CatalogueLock::Outcome::Held:
            return command();
        case CatalogueLock::Outcome::Busy:
            err << "The catalogue "
                << win::AnsiToUtf8(CataloguePath(win::RequireWindowsDirectory(144)))
                << " is in use by a launcher window (or another launcher command) of this root; "
                   "close it and try again.\n";
            return kCommandLocked;
        case CatalogueLock::Outcome::Failed:
            err << lock.Failure() << ".\n";
            return kCommandRefused;
        }
        // Reached only if the outcome is none of the three cases; the command is then not run.
        return kCommandRefused;
    });
}

namespace {

void AppendJsonObject(std::string& out, const ShownEntry& entry) {
    out += "{\"kind\": ";
    AppendJsonString(out, KindText(entry.kind));
    out += ", \"name\": ";
    AppendJsonString(out, entry.name);
    out += ", \"run\": ";
    AppendJsonString(out, entry.run);
    out += ", \"setup\": ";
    AppendJsonString(out, entry.setup);
    // The kind of program its RUN file is, as the start tells it.
    out += ", \"program\": ";
    AppendJsonString(out, ProgramKindText(win::Utf8ToAnsi(entry.run)));
    out += '}';
}

void AppendCsvEntry(std::string& out, const ShownEntry& entry) {
    AppendCsvField(out, KindText(entry.kind));
    for (const std::string_view text : {entry.name, entry.run, entry.setup}) {
        out += ',';
        AppendCsvField(out, text);
    }
    out += "\r\n";
}

// Serves both directions: export writes it as the first record, and import compares the first
// record with it. Its size is also the number of fields that an imported record must have, so a
// new column needs matching changes in AppendCsvEntry and ImportedFields.
const std::vector<std::string_view> kCsvHeader = {"Kind", "Name", "RUN", "SETUP"};

// Writes every entry in the merged order after a head, in blocks of about
// a megabyte: a catalogue of any size costs one pass, few writes and little
// memory, and no string is made per entry. `append` adds an entry (and
// whether it is the first), `finish` the tail for the number of entries.
// The number of entries, or none when a block could not be written.
template <typename Append, typename Finish>
std::optional<std::size_t> WriteEntries(CatalogueFile& file, std::string head, Append append,
                                        Finish finish,
                                        const std::function<bool(std::string_view)>& write) {
    constexpr std::size_t kBlock = 1 << 20;
    std::string block = std::move(head);
    block.reserve(kBlock + (1 << 16));
    ShownEntries shown;
    bool written = true;
    bool first = true;
    const std::size_t count = file.ForEachMergedRecord([&](std::string_view record) {
        if (!written)
            return;
        append(block, shown.Of(record), first);
        first = false;
        if (block.size() >= kBlock) {
            written = write(block);
            block.clear();
        }
    });
    finish(block, count);
    if (!written || !write(block))
        return std::nullopt;
    return count;
}

// The refusal of a text (UTF-8) with a character that Windows-1252 cannot
// hold.
std::string UnconvertibleMessage(std::string_view what, std::string_view utf8,
                                 const Unconvertible& failure) {
    // The offset and length count bytes of the UTF-8 text, so the text passed here must be the one
    // that was converted, not its result.
    return "The " + std::string(what) + " holds \"" +
           std::string(utf8.substr(failure.offset, failure.length)) +
           "\", which the catalogue's code page, Windows-1252, cannot hold.";
}

// The typed UTF-8 text as the catalogue's bytes, or none after saying why
// it cannot be.
std::optional<std::string> CatalogueText(std::string_view utf8, std::string_view what,
                                         std::ostream& err) {
    // The message ends up on `err` here, so callers just return kCommandRefused on an empty
    // result. An empty text that converts is a present but empty string, which is not the same as
    // none.
    ExactAnsi converted = ToExactAnsi(utf8);
    if (converted.failure) {
        err << UnconvertibleMessage(what, utf8, *converted.failure) << '\n';
        return std::nullopt;
    }
    return std::move(converted.text);
}

// The refusal of fields that Save would refuse, or that a catalogue line
// cannot hold; none when they can be added.
std::optional<std::string> EditorRefusal(const EditorFields& fields) {
    const MissingFields missing = FindMissing(fields);
    if (missing.any()) {
        std::string names;
        for (const auto& [isMissing, name] :
             {std::pair{missing.name, "Program Name"}, std::pair{missing.run, "RUN file name"},
              std::pair{missing.setup, "SETUP File name"}})
            if (isMissing)
                names += (names.empty() ? "" : ", ") + std::string(name);
        return "Please supply the following information: " + names + '.';
    }
    return FieldRefusal(fields);
}

std::string OnLine(std::size_t line, const std::string& refusal) {
    return "Line " + std::to_string(line) + ": " + refusal;
}

// The field count is compared first, so the loop can index both lists by the same position. The
// texts go through CompareText, the same comparison used for the kind column.
bool IsCsvHeader(const CsvRecord& record) {
    if (record.fields.size() != kCsvHeader.size())
        return false;
    for (std::size_t i = 0; i < kCsvHeader.size(); ++i)
        if (CompareText(record.fields[i].text, kCsvHeader[i]) != 0)
            return false;
    return true;
}

// The fields that the editor's Save is given for one imported record, or
// the refusal of the record, with the line it concerns.
std::optional<EditorFields> ImportedFields(const CsvRecord& record, std::string& refusal) {
    if (record.fields.size() != kCsvHeader.size()) {
        refusal = OnLine(record.line, "a record has four fields (kind, name, RUN file, SETUP "
                                      "file); this one has " +
                                          std::to_string(record.fields.size()) + '.');
        return std::nullopt;
    }
    const CsvField& kind = record.fields[0];
    EditorFields fields;
    fields.windowsProgram = CompareText(kind.text, KindText(EntryKind::Win)) == 0;
    if (!fields.windowsProgram && CompareText(kind.text, KindText(EntryKind::Dos)) != 0) {
        refusal = OnLine(kind.line, "the kind is DOS or Windows, not \"" + kind.text + "\".");
        return std::nullopt;
    }
    for (const auto& [field, into, what] :
         {std::tuple{&record.fields[1], &fields.name, "Program Name"},
          std::tuple{&record.fields[2], &fields.run, "RUN file name"},
          std::tuple{&record.fields[3], &fields.setup, "SETUP file name"}}) {
        // The line of the file on which a byte of the field stands.
        // An init-capture: clang 14 cannot capture a structured binding.
        const auto lineAt = [inField = field](std::size_t offset) {
            return inField->line + LineBreaksIn(std::string_view(inField->text).substr(0, offset));
        };
        // A NUL would end the catalogue's text where it is read.
        if (const std::size_t nul = field->text.find('\0'); nul != std::string::npos) {
            refusal = OnLine(lineAt(nul), "The " + std::string(what) +
                                              " holds a NUL byte, which a catalogue line "
                                              "cannot hold.");
            return std::nullopt;
        }
        ExactAnsi converted = ToExactAnsi(field->text);
        if (converted.failure) {
            refusal = OnLine(lineAt(converted.failure->offset),
                             UnconvertibleMessage(what, field->text, *converted.failure));
            return std::nullopt;
        }
        *into = std::move(converted.text);
    }
    // The name is as a listing shows it, without the Windows marker, while
    // Save takes one trailing "+" off the name it is given: a Windows name
    // is handed over with the marker, and a DOS name ending in one would be
    // read back as a Windows entry.
    if (!fields.windowsProgram && IsWindowsName(fields.name)) {
        refusal = OnLine(record.fields[1].line,
                         "\"+\" cannot end the Program Name of a DOS program: it marks a Windows "
                         "program (give the kind Windows instead).");
        return std::nullopt;
    }
    if (fields.windowsProgram)
        fields.name += kWindowsMarker;
    if (const auto editorRefusal = EditorRefusal(fields)) {
        refusal = OnLine(record.line, *editorRefusal);
        return std::nullopt;
    }
    return fields;
}

// The items of a kind's name list whose name is exactly the text, in the
// list's order. Equal names stand together in the sorted list.
std::vector<std::size_t> ItemsNamed(const Catalogue& catalogue, EntryKind kind,
                                    std::string_view name) {
    // The positions returned here are later used with records(kind) and deleterecord, so the name
    // list and the record list of a kind must have the same order.
    const std::vector<std::string_view>& names = catalogue.names(kind);
    std::vector<std::size_t> items;
    // The binary search finds the first name that CompareText treats as equal, and the walk goes
    // on to the end of that run. Names in the run whose bytes differ are passed over without
    // ending it, since an exact match may follow them.
    auto at = std::lower_bound(names.begin(), names.end(), name, TextLess);
    for (; at != names.end() && CompareText(*at, name) == 0; ++at)
        if (*at == name)
            items.push_back(static_cast<std::size_t>(at - names.begin()));
    return items;
}

} // namespace

int ListCatalogue(ListForm form, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        CatalogueFile file(err, CatalogueFile::Lists::WhenNeeded);
        const auto write = [&](std::string_view block) {
            out << block;
            return static_cast<bool>(out);
        };
        std::optional<std::size_t> written;
        switch (form) {
        case ListForm::Table:
            written = WriteEntries(
                file, {},
                [](std::string& block, const ShownEntry& entry, bool) {
                    AppendTableLine(block, entry);
                },
                [](std::string&, std::size_t) {}, write);
            break;
        case ListForm::Json:
            written = WriteEntries(
                file, "[",
                [](std::string& block, const ShownEntry& entry, bool first) {
                    block += first ? "\n" : ",\n";
                    AppendJsonObject(block, entry);
                },
                [](std::string& block, std::size_t count) {
                    block += count == 0 ? "]\n" : "\n]\n";
                },
                write);
            break;
        }
        out.flush();
        return written && out ? kCommandDone : kCommandRefused;
    });
}

namespace {

// The entry a start acts on, its texts as the catalogue holds them.
struct StartedEntry {
    std::string name; // without the Windows marker
    std::string run;
    std::string setup;
    EntryKind kind = EntryKind::Dos;
};

// A DOS entry's own DOSBox settings and disc set, as the settings file
// beside the catalogue holds them; none for a Windows entry.
struct OwnStart {
    DosSettings settings;
    std::optional<win::OwnDiscDrive> discs;
    const win::OwnDiscDrive* Discs() const { return discs ? &*discs : nullptr; }
};

OwnStart OwnSettingsOf(const StartedEntry& entry) {
    if (entry.kind != EntryKind::Dos)
        return {};
    EntrySettings settings;
    settings.Load(EntrySettingsPath(win::RequireWindowsDirectory(144)));
    const std::string key = EntryKeyOf(entry.kind, entry.name, entry.run);
    const win::OwnDiscDrive* discs = settings.DiscsOf(key);
    return {settings.Of(key), discs ? std::optional<win::OwnDiscDrive>(*discs) : std::nullopt};
}

// Runs an entry's SETUP file recorded, prints the summary of its record and
// keeps it. A setup that failed keeps its record too, for --undo-setup.
int RecordSetupOf(const StartedEntry& entry, std::ostream& out, std::ostream& err) {
    const std::string name = win::AnsiToUtf8(entry.name);
    // A DOS setup runs with the entry's own settings, as Setup runs it.
    OwnStart start = OwnSettingsOf(entry);
    const win::OwnDosBoxSettings own(std::move(start.settings), std::move(start.discs));
    const RecordedSetup recorded = RunRecordedSetup(entry.name, entry.setup);
    if (!recorded.start && !recorded.record) {
        err << win::AnsiToUtf8(StartFailureText(entry.name, entry.setup, recorded.start)) << ".\n";
        return kCommandRefused;
    }
    out << "Recorded the setup of " << name << ": " << win::AnsiToUtf8(entry.setup) << '\n';
    if (recorded.record)
        for (const std::string& line : SetupSummary(recorded.changes, *recorded.record))
            out << win::AnsiToUtf8(line) << '\n';
    else
        out << "It changed nothing on the drives.\n";
    out << std::flush;
    const std::string how =
        recorded.start ? recorded.end.how
                       : "it could not be started: " + win::AnsiToUtf8(recorded.start.failure);
    if (!recorded.start || recorded.end.failed) {
        err << "The setup of " << name << " failed (" << how << ")"
            << (recorded.record ? "; undo its changes with: launcher --undo-setup \"" + name + '"'
                                : std::string())
            << ".\n";
        return kCommandRefused;
    }
    return kCommandDone;
}

// Starts an entry's RUN or SETUP file as the window's Run and Setup do.
int StartEntry(StartAction action, const StartedEntry& entry, std::ostream& out,
               std::ostream& err) {
    const std::string name = win::AnsiToUtf8(entry.name);
    const std::string& command = action == StartAction::Run ? entry.run : entry.setup;
    if (action != StartAction::Run && !SetupStartOf(command)) {
        err << "The entry " << name << " has no setup program.\n";
        return kCommandRefused;
    }
    if (action == StartAction::RecordedSetup)
        return RecordSetupOf(entry, out, err);
    const OwnStart own = OwnSettingsOf(entry);
    const StartResult started = action == StartAction::Run
                                    ? RunEntry(command, own.settings, own.Discs())
                                    : SetupEntry(command, own.settings, own.Discs());
    if (!started) {
        err << win::AnsiToUtf8(StartFailureText(entry.name, command, started)) << ".\n";
        return kCommandRefused;
    }
    out << (action == StartAction::Run ? "Started " : "Started the setup of ") << name << ": "
        << win::AnsiToUtf8(command) << '\n';
    return kCommandDone;
}

// What the search box selects for the typed text (UTF-8), as the window's
// key release finds it; none, after saying why, when it selects nothing.
std::optional<std::pair<EntryKind, StartedEntry>>
SearchSelects(CatalogueFile& file, std::string_view typed, std::ostream& err) {
    const auto text = CatalogueText(typed, "search text", err);
    if (!text)
        return std::nullopt;
    CurrentEntry current;
    current.SearchEdited(*text);
    current.Search(file.catalogue);
    if (!current.Item()) {
        if (text->empty())
            err << "An empty text finds no entry.\n";
        else
            err << "No entry is found by \"" << typed << "\": the catalogue is empty.\n";
        return std::nullopt;
    }
    const Details& shown = current.Shown();
    return std::pair{*current.Kind(),
                     StartedEntry{shown.name, shown.run, shown.setup, *current.Kind()}};
}

// The record lines of the entries named so without regard to letter case,
// of one kind or both, in the merged list's order. Equal names stand
// together in each sorted name list; the merged list is a stable sort of
// the DOS records and then the Windows records, which keeps the order of
// any part of them.
std::vector<std::string_view> RecordsNamed(const Catalogue& catalogue, std::string_view name,
                                           std::optional<EntryKind> only) {
    std::vector<std::string_view> found;
    for (const EntryKind kind : {EntryKind::Dos, EntryKind::Win}) {
        if (only && *only != kind)
            continue;
        const std::vector<std::string_view>& names = catalogue.names(kind);
        const auto [first, last] = std::equal_range(names.begin(), names.end(), name, TextLess);
        for (auto at = first; at != last; ++at)
            found.push_back(catalogue.records(kind)[static_cast<std::size_t>(at - names.begin())]);
    }
    std::stable_sort(found.begin(), found.end(), TextLess);
    return found;
}

// The entry a choice by name means; none, after saying why, when there is
// none or it is not clear which.
std::optional<StartedEntry> EntryNamed(const Catalogue& catalogue, const EntryChoice& choice,
                                       std::ostream& err) {
    const auto name = CatalogueText(choice.text, "Program Name", err);
    if (!name)
        return std::nullopt;
    if (name->empty()) {
        err << "An empty name names no entry.\n";
        return std::nullopt;
    }
    const std::string kind = choice.kind ? std::string(KindText(*choice.kind)) + ' ' : "";
    std::vector<std::string_view> records = RecordsNamed(catalogue, *name, choice.kind);
    if (records.empty()) {
        err << "There is no " << kind << "entry named " << choice.text << ".\n";
        return std::nullopt;
    }
    if (choice.index) {
        if (*choice.index < 1 || *choice.index > records.size()) {
            err << "There is no " << kind << "entry " << choice.text << " with the index "
                << *choice.index << ": the index goes from 1 to " << records.size() << ".\n";
            return std::nullopt;
        }
        records = {records[*choice.index - 1]};
    } else if (records.size() > 1) {
        std::string list;
        ShownEntries shown;
        for (std::size_t i = 0; i < records.size(); ++i) {
            list += "  " + std::to_string(i + 1) + '\t';
            AppendTableLine(list, shown.Of(records[i]));
        }
        err << records.size() << ' ' << kind << "entries are named " << choice.text
            << "; choose one with --index N" << (choice.kind ? "" : " (or --dos or --windows)")
            << ":\n"
            << list;
        return std::nullopt;
    }
    const RecordFields fields = SplitRecordFields(records.front());
    const bool windows = IsWindowsName(fields.name);
    return StartedEntry{std::string(fields.name.substr(0, fields.name.size() - windows)),
                        std::string(fields.run), std::string(fields.setup),
                        windows ? EntryKind::Win : EntryKind::Dos};
}

} // namespace

int StartChosenEntry(StartAction action, const EntryChoice& choice, std::ostream& out,
                     std::ostream& err) {
    return Guarded(err, [&] {
        CatalogueFile file(err);
        std::optional<StartedEntry> entry;
        if (choice.search) {
            if (auto selected = SearchSelects(file, choice.text, err))
                entry = std::move(selected->second);
        } else {
            entry = EntryNamed(file.catalogue, choice, err);
        }
        return entry ? StartEntry(action, *entry, out, err) : kCommandRefused;
    });
}

int UndoRecordedSetup(std::string_view name, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        const auto text = CatalogueText(name, "name", err);
        return text ? UndoSetup(*text, out, err) : kCommandRefused;
    });
}

int FindEntry(std::string_view typed, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        CatalogueFile file(err);
        const auto selected = SearchSelects(file, typed, err);
        if (!selected)
            return kCommandRefused;
        const auto& [kind, entry] = *selected;
        const std::string name = win::AnsiToUtf8(entry.name);
        const std::string run = win::AnsiToUtf8(entry.run);
        const std::string setup = win::AnsiToUtf8(entry.setup);
        std::string line;
        AppendTableLine(line, {kind, name, run, setup});
        out << line;
        return kCommandDone;
    });
}

namespace {

void WriteSettingLines(const DosSettings& settings, const win::OwnDiscDrive* discs,
                       std::ostream& out) {
    for (const win::DosBoxSetting& setting : settings)
        out << setting.Name() << '=' << win::AnsiToUtf8(setting.value) << '\n';
    if (!discs)
        return;
    for (std::size_t i = 0; i < discs->discs.images.size(); ++i)
        out << discs->letter << (i == discs->discs.inDrive && i > 0 ? ":image*=" : ":image=")
            << discs->discs.images[i].string() << '\n';
}

} // namespace

int EntrySettingsCommand(const EntryChoice& choice, const std::vector<std::string>& changes,
                         std::ostream& out, std::ostream& err) {
    std::vector<win::DosBoxSetting> parsed;
    // The disc set given by image lines ("D:image=PATH", "D:image*=PATH"),
    // or "discs=" for none.
    std::optional<char> discLetter;
    std::vector<fs::path> images;
    std::size_t inDrive = 0;
    bool discsChanged = false;
    for (const std::string& change : changes) {
        if (change == "discs=") {
            discsChanged = true;
            continue;
        }
        if (const auto image = ParseImageLine(change)) {
            if (discLetter && *discLetter != image->letter) {
                err << "The images of a disc set share one drive letter. Nothing was changed.\n";
                return kCommandRefused;
            }
            discLetter = image->letter;
            if (image->inDrive)
                inDrive = images.size();
            images.push_back(image->path);
            discsChanged = true;
            continue;
        }
        const auto text = CatalogueText(change, "setting", err);
        if (!text)
            return kCommandRefused;
        win::ParsedDosBoxSetting setting = win::ParseDosBoxSetting(*text);
        if (!setting.setting) {
            err << "The setting " << change << " is refused: " << win::AnsiToUtf8(setting.refusal)
                << ". Nothing was changed.\n";
            return kCommandRefused;
        }
        parsed.push_back(std::move(*setting.setting));
    }
    std::optional<win::OwnDiscDrive> discs;
    if (discLetter) {
        std::string refusal;
        discs = OwnDiscsOf(*discLetter, images, inDrive, refusal);
        if (!discs) {
            err << "The disc set is refused: " << refusal << ". Nothing was changed.\n";
            return kCommandRefused;
        }
    }
    const bool changing = !parsed.empty() || discsChanged;
    const auto command = [&] {
        CatalogueFile file(err);
        const std::optional<StartedEntry> entry = EntryNamed(file.catalogue, choice, err);
        if (!entry)
            return kCommandRefused;
        if (entry->kind != EntryKind::Dos) {
            err << "The entry " << choice.text
                << " is a Windows program; only DOS programs have DOSBox settings.\n";
            return kCommandRefused;
        }
        const std::string path = EntrySettingsPath(win::RequireWindowsDirectory(144));
        const std::string key = EntryKeyOf(entry->kind, entry->name, entry->run);
        EntrySettings settings;
        settings.Load(path);
        if (changing) {
            for (const win::DosBoxSetting& setting : parsed)
                settings.Change(key, setting);
            if (discsChanged)
                settings.SetDiscs(key, discs);
            settings.Save(path);
        }
        WriteSettingLines(settings.Of(key), settings.DiscsOf(key), out);
        return kCommandDone;
    };
    return changing ? Writing(err, command) : Guarded(err, command);
}

int AddCatalogueEntry(const EditorFields& typed, std::ostream& out, std::ostream& err) {
    EditorFields fields;
    fields.windowsProgram = typed.windowsProgram;
    for (const auto& [text, into, what] :
         {std::tuple{&typed.name, &fields.name, "Program Name"},
          std::tuple{&typed.run, &fields.run, "RUN file name"},
          std::tuple{&typed.setup, &fields.setup, "SETUP file name"}}) {
        auto converted = CatalogueText(*text, what, err);
        if (!converted)
            return kCommandRefused;
        *into = std::move(*converted);
    }
    // The editor drops one trailing marker from a typed name; here the kind
    // is --windows, so a marker typed into the name is refused, not dropped
    // (after the boxes that are missing, as Save names them first).
    if (IsWindowsName(fields.name) && !FindMissing(fields).any()) {
        err << "\"+\" cannot end the Program Name: it marks a Windows program (give "
               "--windows instead).\n";
        return kCommandRefused;
    }
    if (const auto refusal = EditorRefusal(fields)) {
        err << *refusal << '\n';
        return kCommandRefused;
    }
    return Writing(err, [&] {
        CatalogueFile file(err);
        AddEntry(file.catalogue, fields);
        file.Save(err);
        out << "Added the " << KindText(fields.windowsProgram ? EntryKind::Win : EntryKind::Dos)
            << " entry " << typed.name << " to " << file.ShownPath() << ".\n";
        return kCommandDone;
    });
}

int DeleteCatalogueEntries(const DeleteRequest& request, std::ostream& out, std::ostream& err) {
    const auto name = CatalogueText(request.name, "Program Name", err);
    if (!name)
        return kCommandRefused;
    const EntryKind kind = request.windows ? EntryKind::Win : EntryKind::Dos;
    return Writing(err, [&] {
        CatalogueFile file(err);
        std::vector<std::size_t> items = ItemsNamed(file.catalogue, kind, *name);
        if (items.empty()) {
            err << "No " << KindText(kind) << " entry is named " << request.name << ".\n";
            return kCommandRefused;
        }
        if (request.index) {
            if (*request.index < 1 || *request.index > items.size()) {
                err << "There is no " << KindText(kind) << " entry " << request.name
                    << " with the index " << *request.index << ": the index goes from 1 to "
                    << items.size() << ".\n";
                return kCommandRefused;
            }
            items = {items[*request.index - 1]};
        } else if (items.size() > 1 && !request.all) {
            err << items.size() << ' ' << KindText(kind) << " entries are named " << request.name
                << "; delete one with --index N or all of them with --all:\n";
            ShownEntries shown;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const ShownEntry entry = shown.Of(file.catalogue.records(kind)[items[i]]);
                std::string line = "  " + std::to_string(i + 1);
                for (const std::string_view text : {entry.run, entry.setup}) {
                    line += '\t';
                    AppendTableField(line, text);
                }
                err << line << '\n';
            }
            return kCommandRefused;
        }
        // From the last item back, so that each position still holds its
        // entry; the one rebuild then gives what a rebuild after each
        // deletion gives.
        // The settings of the entries deleted go with them; one alike in
        // name and RUN file that stays keeps them. They are read before
        // anything is changed.
        const std::string settingsPath = EntrySettingsPath(win::RequireWindowsDirectory(144));
        EntrySettings settings;
        settings.Load(settingsPath);
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            file.catalogue.deleterecord(kind, *item);
        RebuildCatalogue(file.catalogue);
        file.Save(err);
        if (settings.KeepOnlyThoseOf(file.catalogue))
            settings.Save(settingsPath);
        out << "Deleted " << items.size() << ' ' << KindText(kind)
            << (items.size() == 1 ? " entry " : " entries ") << request.name << " from "
            << file.ShownPath() << ".\n";
        return kCommandDone;
    });
}

namespace {

// Whether writing a host file would replace the catalogue: the same file
// by device and inode (links followed, so a link or a second hard link to
// it counts), or a name in the catalogue's folder that the drives read as
// the catalogue's, letter case aside, whether or not it exists yet.
bool WouldReplaceCatalogue(const fs::path& target, const std::string& cataloguePath) {
    const auto catalogue = win::ToHostPath(cataloguePath);
    if (!catalogue)
        return false;
    const auto targetId = win::GetHostFileId(target);
    if (targetId && targetId == win::GetHostFileId(*catalogue))
        return true;
    const auto folderId = win::GetHostFileId(target.has_parent_path() ? target.parent_path() : ".");
    return folderId && folderId == win::GetHostFileId(catalogue->parent_path()) &&
           CompareText(target.filename().string(), catalogue->filename().string()) == 0;
}

} // namespace

int ExportCatalogueCsv(const fs::path& path, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        const std::string cataloguePath = CataloguePath(win::RequireWindowsDirectory(144));
        if (WouldReplaceCatalogue(path, cataloguePath)) {
            err << path.string() << " is the catalogue " << win::AnsiToUtf8(cataloguePath)
                << " itself: nothing was written; write the CSV to another file.\n";
            return kCommandRefused;
        }
        CatalogueFile file(err, CatalogueFile::Lists::WhenNeeded);
        std::string head;
        AppendCsvRecord(head, kCsvHeader);
        std::optional<std::size_t> count;
        const bool written = win::ReplaceHostFile(path, [&](const win::BytePieces& write) {
            count = WriteEntries(
                file, std::move(head),
                [](std::string& block, const ShownEntry& entry, bool) {
                    AppendCsvEntry(block, entry);
                },
                [](std::string&, std::size_t) {}, write);
            return count.has_value();
        });
        if (!written || !count) {
            err << "Cannot create file " << path.string() << ".\n";
            return kCommandRefused;
        }
        out << "Wrote " << *count << (*count == 1 ? " entry" : " entries") << " to "
            << path.string() << ".\n";
        return kCommandDone;
    });
}

int ImportCatalogueCsv(const fs::path& path, std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::ifstream in;
    // Some platforms let a directory be opened as a stream, so it is ruled out first and falls
    // into the refusal below. The error code form keeps a failed query from throwing.
    if (!fs::is_directory(path, error))
        in.open(path, std::ios::binary);
    std::string text;
    if (in.is_open())
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        err << "Cannot open file " << path.string() << ".\n";
        return kCommandRefused;
    }
    std::string_view records = text;
    // A byte order mark, which some spreadsheets write first.
    if (records.starts_with("\xEF\xBB\xBF"))
        records.remove_prefix(3);

    // Accepted records and refusals are gathered side by side, so one run reports every bad record
    // up to the point where reading stops.
    std::vector<EditorFields> entries;
    std::vector<std::string> refusals;
    CsvReader reader(records);
    bool first = true;
    while (const std::optional<CsvRecord> record = reader.Next()) {
        // Only the first record can be the header; a later record with the same texts is checked
        // as an entry, and its kind is refused.
        const bool header = first && IsCsvHeader(*record);
        first = false;
        // The reader gives an empty line as one empty field. It has to be skipped before the field
        // count check, which would refuse it.
        const bool blank = record->fields.size() == 1 && record->fields[0].text.empty();
        if (header || blank)
            continue;
        std::string refusal;
        if (auto fields = ImportedFields(*record, refusal))
            entries.push_back(std::move(*fields));
        else
            refusals.push_back(std::move(refusal));
    }
    // Malformed CSV ends the loop just as the end of the text does, so this test is what tells the
    // two apart.
    if (reader.Failure())
        refusals.push_back(*reader.Failure());
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals)
            err << refusal << '\n';
        err << "Nothing was imported from " << path.string() << ".\n";
        return kCommandRefused;
    }

    return Writing(err, [&] {
        CatalogueFile file(err);
        // Entries are the same when the rebuild would write them alike.
        std::unordered_set<std::string> known;
        // Both kinds go into one set, because a record line carries its kind in the name's marker.
        for (const EntryKind kind : {EntryKind::Dos, EntryKind::Win})
            for (const std::string_view record : file.catalogue.records(kind))
                known.insert(capitalizefirst(std::string(record)));
        std::size_t added = 0;
        for (const EditorFields& fields : entries) {
            std::string record = RecordLineOf(fields);
            // The insertion both tests and records the line, so a repeat within the CSV file is
            // caught the same way as an entry already in the catalogue.
            if (!known.insert(capitalizefirst(record)).second)
                continue;
            // Added all at once and rebuilt once: the same catalogue as
            // adding them one by one.
            file.catalogue.addrecord(std::move(record));
            ++added;
        }
        // When every record is a duplicate the catalogue is not saved, and no backup of a damaged
        // file is made either.
        if (added > 0) {
            RebuildCatalogue(file.catalogue);
            file.Save(err);
        }
        // Five accepted records of which two were known give 3 added and 2 skipped. Blank lines
        // and the header never entered the list, so they are not counted.
        const std::size_t skipped = entries.size() - added;
        out << "Added " << added << (added == 1 ? " entry" : " entries") << " to "
            << file.ShownPath() << "; " << skipped << " already there "
            << (skipped == 1 ? "was" : "were") << " skipped.\n";
        return kCommandDone;
    });
}
