#include "launcher/logic/catalogue_commands.h"

#include "common/text_order.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/current_entry.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/launcher_files.h"
#include "launcher/logic/program_start.h"
#include "launcher/logic/shell_text.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/failure.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The catalogue as the window's start-up loads it, and saved as its exit
// saves it.
class CatalogueFile {
  public:
    // Loads games.ini; a damaged file is said on `err` as the window says
    // it, and the entries before the damage are loaded.
    explicit CatalogueFile(std::ostream& err)
        : path_(CataloguePath(win::RequireWindowsDirectory(144))) {
        std::optional<CatalogueDamage> damage = LoadCatalogue(path_, catalogue.rawdata);
        catalogue.loadlists();
        if (damage) {
            damagedOriginal_ = std::move(damage->original);
            err << win::AnsiToUtf8(DamageMessage(path_, damage->line)) << '\n';
        }
    }

    void Save(std::ostream& err) {
        if (const auto backup = KeepDamagedOriginal(path_, damagedOriginal_))
            err << win::AnsiToUtf8(BackupMessage(*backup)) << '\n';
        catalogue.rawdata.saveToFile(path_);
    }

    // The catalogue's path as the shell shows it.
    std::string ShownPath() const { return win::AnsiToUtf8(path_); }

    Catalogue catalogue;

  private:
    std::string path_;
    std::optional<std::string> damagedOriginal_;
};

} // namespace

// Runs a command; a failure the platform raises ends it with its message
// and a full stop, as the window's error box shows it.
int Guarded(std::ostream& err, const std::function<int()>& command) {
    try {
        return command();
    } catch (const win::Failure& failure) {
        err << win::AnsiToUtf8(failure.what()) << ".\n";
        return kCommandRefused;
    }
}

// Runs a command that changes the catalogue while it holds the lock.
int Writing(std::ostream& err, const std::function<int()>& command) {
    return Guarded(err, [&] {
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
        return kCommandRefused;
    });
}

namespace {

const char* KindText(EntryKind kind) {
    return kind == EntryKind::Dos ? "DOS" : "Windows";
}

// One record line as the shell shows it: kind and UTF-8 texts, the name
// without its marker.
struct ShownEntry {
    EntryKind kind;
    std::string name;
    std::string run;
    std::string setup;
};

ShownEntry ShownEntryOf(std::string_view recordLine) {
    const Record record = splitrecord(recordLine);
    const bool windows = IsWindowsName(record.name);
    return {windows ? EntryKind::Win : EntryKind::Dos,
            win::AnsiToUtf8(windows ? droplast(record.name, 1) : record.name),
            win::AnsiToUtf8(record.run), win::AnsiToUtf8(record.setup)};
}

void AppendTableLine(std::string& out, const ShownEntry& entry) {
    out += KindText(entry.kind);
    for (const std::string* text : {&entry.name, &entry.run, &entry.setup}) {
        out += '\t';
        out += *text;
    }
    out += '\n';
}

void AppendJsonObject(std::string& out, const ShownEntry& entry) {
    out += "{\"kind\": ";
    AppendJsonString(out, KindText(entry.kind));
    out += ", \"name\": ";
    AppendJsonString(out, entry.name);
    out += ", \"run\": ";
    AppendJsonString(out, entry.run);
    out += ", \"setup\": ";
    AppendJsonString(out, entry.setup);
    out += '}';
}

// What is written at once: many entries per write, a bounded buffer.
constexpr std::size_t kOutputChunk = 1 << 16;

// The typed UTF-8 texts as the catalogue's bytes, or the refusal that names
// the first one that cannot be converted.
std::optional<std::string> CatalogueText(std::string_view utf8, std::string_view what,
                                         std::ostream& err) {
    ExactAnsi converted = ToExactAnsi(utf8);
    if (converted.failure) {
        err << "The " << what << " holds \""
            << utf8.substr(converted.failure->offset, converted.failure->length)
            << "\", which the catalogue's code page, Windows-1252, cannot hold.\n";
        return std::nullopt;
    }
    return std::move(converted.text);
}

// The refusal of fields that Save would refuse; none when Save accepts them.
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
    if (const auto box = BoxWithSeparator(fields))
        return SeparatorMessage(*box);
    return std::nullopt;
}

// The items of a kind's name list whose name is exactly the text, in the
// list's order. Equal names stand together in the sorted list.
std::vector<std::size_t> ItemsNamed(const Catalogue& catalogue, EntryKind kind,
                                    std::string_view name) {
    const std::vector<std::string>& names = catalogue.names(kind);
    std::vector<std::size_t> items;
    auto at =
        std::lower_bound(names.begin(), names.end(), name,
                         [](const std::string& a, std::string_view b) { return TextLess(a, b); });
    for (; at != names.end() && CompareText(*at, name) == 0; ++at)
        if (*at == name)
            items.push_back(static_cast<std::size_t>(at - names.begin()));
    return items;
}

} // namespace

int ListCatalogue(ListForm form, std::ostream& out, std::ostream& err) {
    return Guarded(err, [&] {
        CatalogueFile file(err);
        std::string chunk;
        bool first = true;
        if (form == ListForm::Json)
            chunk += '[';
        for (const std::string& line : file.catalogue.templist()) {
            const ShownEntry entry = ShownEntryOf(line);
            switch (form) {
            case ListForm::Table:
                AppendTableLine(chunk, entry);
                break;
            case ListForm::Json:
                chunk += first ? "\n" : ",\n";
                AppendJsonObject(chunk, entry);
                break;
            }
            first = false;
            if (chunk.size() >= kOutputChunk) {
                out << chunk;
                chunk.clear();
            }
        }
        if (form == ListForm::Json)
            chunk += first ? "]\n" : "\n]\n";
        out << chunk;
        out.flush();
        return out ? kCommandDone : kCommandRefused;
    });
}

int StartFoundEntry(StartAction action, std::string_view typed, std::ostream& out,
                    std::ostream& err) {
    return Guarded(err, [&] {
        const auto text = CatalogueText(typed, "search text", err);
        if (!text)
            return kCommandRefused;
        CatalogueFile file(err);
        CurrentEntry current;
        current.SearchEdited(*text);
        current.Search(file.catalogue);
        if (!current.Item()) {
            if (text->empty())
                err << "An empty text finds no entry.\n";
            else
                err << "No entry is found by \"" << typed << "\": the catalogue is empty.\n";
            return kCommandRefused;
        }
        const Details& shown = current.Shown();
        const std::string name = win::AnsiToUtf8(shown.name);
        const std::string command = action == StartAction::Run ? shown.run : shown.setup;
        if (action == StartAction::Setup && !SetupStartOf(command)) {
            err << "The entry " << name << " has no setup program.\n";
            return kCommandRefused;
        }
        const bool started = action == StartAction::Run ? RunEntry(command) : SetupEntry(command);
        if (!started) {
            err << "The entry " << name << ": " << win::AnsiToUtf8(command)
                << " could not be started.\n";
            return kCommandRefused;
        }
        out << (action == StartAction::Run ? "Started " : "Started the setup of ") << name << ": "
            << win::AnsiToUtf8(command) << '\n';
        return kCommandDone;
    });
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
            for (std::size_t i = 0; i < items.size(); ++i) {
                const ShownEntry entry = ShownEntryOf(file.catalogue.records(kind)[items[i]]);
                err << "  " << i + 1 << '\t' << entry.run << '\t' << entry.setup << '\n';
            }
            return kCommandRefused;
        }
        // From the last item back, so that each position still holds its
        // entry; the one rebuild then gives what a rebuild after each
        // deletion gives.
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            file.catalogue.deleterecord(kind, *item);
        RebuildCatalogue(file.catalogue);
        file.Save(err);
        out << "Deleted " << items.size() << ' ' << KindText(kind)
            << (items.size() == 1 ? " entry " : " entries ") << request.name << " from "
            << file.ShownPath() << ".\n";
        return kCommandDone;
    });
}
