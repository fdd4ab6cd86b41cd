#include "launcher/logic/program_import.h"

#include "common/text_order.h"
#include "launcher/logic/catalogue_commands.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/entry_discs.h"
#include "launcher/logic/entry_settings.h"
#include "launcher/logic/launcher_files.h"
#include "launcher/logic/record_line.h"
#include "launcher/logic/shell_text.h"
#include "platform/ansi.h"
#include "platform/dosbox.h"
#include "platform/drives.h"
#include "platform/drives_file.h"
#include "platform/failure.h"
#include "platform/folder_tree.h"

#include <algorithm>
#include <array>
#include <map>
#include <ostream>

namespace {

// The part of a file name before its last dot.
std::string_view StemOf(std::string_view name) {
    return name.substr(0, std::min(name.rfind('.'), name.size()));
}

// The part of a file name from its last dot on; empty without a dot.
std::string_view ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

bool HasProgramExtension(std::string_view name) {
    const std::string_view extension = ExtensionOf(name);
    return CompareText(extension, ".exe") == 0 || CompareText(extension, ".com") == 0 ||
           CompareText(extension, ".bat") == 0;
}

// The names that make a setup program, in the order in which one is picked
// as SETUP; an uninstaller is a setup program that is never picked.
constexpr std::array<std::string_view, 3> kSetupPrefixes = {"setup", "install", "config"};
constexpr std::string_view kUninstallPrefix = "unins";

// The position of the prefix that makes a name a setup program's, in the
// order of kSetupPrefixes; kSetupPrefixes.size() for an uninstaller.
std::optional<std::size_t> SetupRank(std::string_view name) {
    for (std::size_t rank = 0; rank < kSetupPrefixes.size(); ++rank)
        if (StartsWithText(name, kSetupPrefixes[rank]))
            return rank;
    if (StartsWithText(name, kUninstallPrefix))
        return kSetupPrefixes.size();
    return std::nullopt;
}

// The last name of a full Windows path; empty for a drive's root.
std::string_view LastNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
}

// The small letter of a Windows-1252 capital; none for any other byte.
std::optional<char> SmallOf(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // S, Z with caron and OE
    case 0x8C:
    case 0x8E:
        return static_cast<char>(byte + 0x10);
    case 0x9F: // Y with diaeresis
        return static_cast<char>(0xFF);
    }
    return std::nullopt;
}

// Whether a Windows-1252 byte is a small letter (those with no capital in
// the code page, such as the sharp s, included).
bool IsSmallLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 0xDF && byte != 0xF7) || byte == 0x83 ||
           byte == 0x9A || byte == 0x9C || byte == 0x9E || byte == 0xAA || byte == 0xB5 ||
           byte == 0xBA;
}

// A name in capitals only, as DOS media name their folders (CLOCK), in the
// form a user types it: its first letter a capital, the others small
// (Clock). A name with any small letter is kept as it is.
std::string AsTyped(std::string name) {
    bool hasSmall = false;
    bool hasCapital = false;
    for (const char c : name) {
        hasSmall = hasSmall || IsSmallLetter(static_cast<unsigned char>(c));
        hasCapital = hasCapital || SmallOf(static_cast<unsigned char>(c)).has_value();
    }
    if (hasSmall || !hasCapital)
        return name;
    bool first = true;
    for (char& c : name)
        if (const auto small = SmallOf(static_cast<unsigned char>(c))) {
            if (!first)
                c = *small;
            first = false;
        }
    return name;
}

// Whether a full Windows path is on the drive that DOS programs cannot see.
bool OnDosBoxDrive(std::string_view path) {
    return CompareText(path.substr(0, 1), std::string_view(&win::kDosBoxDrive, 1)) == 0;
}

struct Program {
    const win::TreeFile* file;
    win::ProgramKind kind;
};

// Turns each folder the walk reports into an entry, or into notes.
class ProgramFolders final : public win::FolderTreeVisitor {
  public:
    explicit ProgramFolders(int maxDepth) : maxDepth_(maxDepth) {}

    ImportProposal proposal;

    void Folder(const std::string& path, int /*depth*/,
                const std::vector<win::TreeFile>& files) override {
        std::vector<Program> mains;
        const win::TreeFile* setup = nullptr;
        std::size_t setupRank = kSetupPrefixes.size();
        for (const win::TreeFile& file : files) {
            if (!HasProgramExtension(file.name()))
                continue;
            const win::ProgramKind kind = file.Kind();
            if (!IsImported(kind)) {
                Note(path + '\\' + file.name(), "not a DOS or Windows program or batch file");
                continue;
            }
            const auto rank = SetupRank(file.name());
            if (!rank)
                mains.push_back({&file, kind});
            else if (*rank < setupRank) // files come in name order: the first of a rank wins
                setup = &file, setupRank = *rank;
        }
        if (mains.empty()) {
            if (setup)
                Note(path, "holds only setup programs");
            return;
        }
        const Program main = MainProgram(path, mains);
        // A trailing "+" would read as the Windows marker: "C++" is "C".
        std::string name(LastNameOf(path));
        while (!name.empty() && name.back() == kWindowsMarker)
            name.pop_back();
        if (name.empty())
            name = StemOf(main.file->name());
        EditorFields fields{.name = AsTyped(std::move(name)),
                            .run = path + '\\' + main.file->name(),
                            .setup =
                                setup ? path + '\\' + setup->name() : std::string(kNoSetupProgram),
                            .windowsProgram = main.kind == win::ProgramKind::Windows};
        std::vector<std::string> images;
        if (main.kind == win::ProgramKind::Dos) {
            std::vector<std::string> names;
            for (const win::TreeFile& file : files)
                names.push_back(file.name());
            images = DiscImageNames(names);
        }
        if (const auto refusal = WhyNoEntry(fields))
            Note(path, *refusal);
        else if (main.kind == win::ProgramKind::Dos && OnDosBoxDrive(path))
            proposal.onDosBoxDrive.push_back({path, std::move(fields), std::move(images)});
        else
            proposal.entries.push_back({path, std::move(fields), std::move(images)});
    }

    void Skipped(const std::string& path, win::TreeSkip why) override {
        switch (why) {
        case win::TreeSkip::Link:
            Note(path, "a symbolic link: not followed");
            break;
        case win::TreeSkip::TooDeep:
            Note(path, "deeper than " + std::to_string(maxDepth_) + " levels: not searched");
            break;
        case win::TreeSkip::Unreadable:
            Note(path, "cannot be read");
            break;
        case win::TreeSkip::Unspellable:
            Note(path, "a name that Windows-1252 cannot hold or Windows forbids");
            break;
        }
    }

  private:
    static bool IsImported(win::ProgramKind kind) {
        switch (kind) {
        case win::ProgramKind::Dos:
        case win::ProgramKind::Windows:
        case win::ProgramKind::Batch:
            return true;
        case win::ProgramKind::Host:
        case win::ProgramKind::Unknown:
            return false;
        }
        return false;
    }

    // Why a program folder's entry could not be used, if it could not.
    static std::optional<std::string> WhyNoEntry(const EditorFields& fields) {
        if (BoxWithSeparator(fields))
            return std::string("its name or a path holds the field separator ") + kFieldSeparator;
        return std::nullopt;
    }

    // The program named like its folder, else the largest (the first by name
    // of equal sizes: the files come in name order).
    static Program MainProgram(const std::string& path, const std::vector<Program>& mains) {
        const std::string_view folderName = LastNameOf(path);
        const auto named = std::ranges::find_if(mains, [&](const Program& program) {
            return CompareText(StemOf(program.file->name()), folderName) == 0;
        });
        if (named != mains.end())
            return *named;
        return *std::ranges::max_element(mains, [](const Program& a, const Program& b) {
            return a.file->size() < b.file->size();
        });
    }

    void Note(std::string path, std::string reason) {
        proposal.skipped.push_back({std::move(path), std::move(reason)});
    }

    int maxDepth_;
};

// The RUN file of a record line, as splitrecord gives it, without a copy.
std::string_view RunFileOf(std::string_view recordLine) {
    const std::size_t first = recordLine.find(kFieldSeparator);
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = recordLine.find(kFieldSeparator, first + 1);
    return recordLine.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                         : second - first - 1);
}

// Orders texts as the suite's sorted lists do, for lookups without regard
// to case.
struct TextOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return TextLess(a, b); }
};

} // namespace

std::optional<ImportProposal> ProposeImport(std::string_view windowsFolder, int maxDepth) {
    ProgramFolders folders(maxDepth);
    if (!win::WalkFolderTree(windowsFolder, maxDepth, folders))
        return std::nullopt;
    return std::move(folders.proposal);
}

void MapOwnDrive(ImportProposal& proposal, std::string_view importedFolder) {
    if (proposal.onDosBoxDrive.empty())
        return;
    std::vector<ProposedEntry> entries = std::move(proposal.onDosBoxDrive);
    proposal.onDosBoxDrive.clear();
    const auto host = win::ToHostPath(importedFolder);
    std::optional<char> letter;
    for (char free = 'D'; host && !letter && free < win::kDosBoxDrive; ++free)
        if (!win::FindDrive(free))
            letter = free;
    if (!letter) {
        for (ProposedEntry& entry : entries)
            proposal.skipped.push_back(
                {std::move(entry.folder),
                 std::string("a DOS program on drive ") + win::kDosBoxDrive +
                     ":, which DOS cannot see, and no drive letter is free to map to it"});
        return;
    }
    proposal.ownDrive = OwnDrive{*letter, host->string()};
    // The entries' paths all begin with the imported folder's, as the walk
    // spelled them; on the new drive they begin at its root.
    const auto onOwnDrive = [&](const std::string& path) {
        std::string rest = path.substr(importedFolder.size());
        if (!rest.starts_with('\\'))
            rest.insert(rest.begin(), '\\');
        return std::string{*letter, ':'} + rest;
    };
    for (ProposedEntry& entry : entries) {
        entry.fields.run = onOwnDrive(entry.fields.run);
        if (entry.fields.setup != kNoSetupProgram)
            entry.fields.setup = onOwnDrive(entry.fields.setup);
        entry.folder = onOwnDrive(entry.folder);
        proposal.entries.push_back(std::move(entry));
    }
}

void AttachDiscs(ImportProposal& proposal) {
    std::vector<char> taken;
    if (proposal.ownDrive)
        taken.push_back(proposal.ownDrive->letter);
    const std::optional<char> letter = FreeDriveLetter(taken);
    for (ProposedEntry& entry : proposal.entries) {
        if (entry.images.empty())
            continue;
        if (!letter) {
            proposal.skipped.push_back(
                {entry.folder, "its disc images: no drive letter is free for them"});
            continue;
        }
        std::vector<std::filesystem::path> images;
        for (const std::string& name : entry.images)
            if (const auto host = win::ToHostPath(entry.folder + '\\' + name))
                images.push_back(*host);
        std::string refusal;
        if (auto drive = OwnDiscsOf(*letter, images, 0, refusal))
            proposal.discs.push_back({entry.fields.run,
                                      EntryKeyOfRecord(RecordLineOf(entry.fields)),
                                      std::move(*drive)});
        else
            proposal.skipped.push_back({entry.folder, "its disc images: " + refusal});
    }
}

void SkipCatalogued(ImportProposal& proposal, const Catalogue& catalogue) {
    // The proposal's RUN files in a set, the catalogue read once against it:
    // a large catalogue costs one lookup an entry, and no copy.
    std::map<std::string_view, std::size_t, TextOrder> proposed;
    std::vector<const char*> why(proposal.entries.size(), nullptr);
    for (std::size_t i = 0; i < proposal.entries.size(); ++i)
        if (!proposed.emplace(proposal.entries[i].fields.run, i).second)
            why[i] = "its RUN file is proposed already";
    for (const EntryKind kind : {EntryKind::Dos, EntryKind::Win})
        for (const std::string_view line : catalogue.records(kind))
            if (const auto found = proposed.find(RunFileOf(line)); found != proposed.end())
                why[found->second] = "its RUN file is in the catalogue already";
    std::vector<ProposedEntry> kept;
    for (std::size_t i = 0; i < proposal.entries.size(); ++i) {
        ProposedEntry& entry = proposal.entries[i];
        if (why[i])
            proposal.skipped.push_back({std::move(entry.fields.run), why[i]});
        else
            kept.push_back(std::move(entry));
    }
    proposal.entries = std::move(kept);
}

void AddProposedEntries(Catalogue& catalogue, const std::vector<ProposedEntry>& entries) {
    if (entries.empty())
        return;
    for (const ProposedEntry& entry : entries)
        catalogue.addrecord(RecordLineOf(entry.fields));
    RebuildCatalogue(catalogue);
}

void PrintProposal(const ImportProposal& proposal, std::ostream& out) {
    if (proposal.ownDrive) {
        std::string line = "map\t";
        line += proposal.ownDrive->letter;
        line += ":\t";
        AppendTableField(line, proposal.ownDrive->host);
        out << line << '\t' << "a drive of its own for the DOS programs on " << win::kDosBoxDrive
            << ":, which DOS cannot see\n";
    }
    for (const ProposedEntry& entry : proposal.entries) {
        // The name as the lists show it after the rebuild: without the
        // marker, its first letter in upper case.
        const Record record = splitrecord(RecordLineOf(entry.fields));
        const std::string shown =
            capitalizefirst(entry.fields.windowsProgram ? droplast(record.name, 1) : record.name);
        std::string line = "add\t";
        AppendTableLine(line, {entry.fields.windowsProgram ? EntryKind::Win : EntryKind::Dos,
                               win::AnsiToUtf8(shown), win::AnsiToUtf8(record.run),
                               win::AnsiToUtf8(record.setup)});
        out << line;
    }
    for (const AttachedDiscs& discs : proposal.discs) {
        std::string line = "discs\t";
        AppendTableField(line, win::AnsiToUtf8(discs.run));
        line += '\t';
        line += discs.drive.letter;
        line += ':';
        for (const std::filesystem::path& image : discs.drive.discs.images) {
            line += '\t';
            AppendTableField(line, image.string());
        }
        out << line << '\n';
    }
    for (const ImportNote& note : proposal.skipped) {
        std::string line = "skip\t";
        AppendTableField(line, win::AnsiToUtf8(note.path));
        line += '\t';
        line += note.reason;
        out << line << '\n';
    }
}

namespace {

// The full Windows path of the folder typed; a Failure with the reason when
// it is on no drive.
std::string ImportedFolder(const std::string& typed) {
    const auto windows = win::TypedFolderToWindows(typed);
    const auto full = windows ? win::GetFullPathNameA(*windows) : std::nullopt;
    if (!full || !win::ToHostPath(*full))
        throw win::Failure("The folder " + win::Utf8ToAnsi(typed) +
                           " is on none of the drives, or its name cannot be spelled on them");
    return *full;
}

// Writes the drive of its own into the drives file; a Failure when it
// cannot be written.
void MapImportedFolder(const OwnDrive& drive) {
    const auto lines = win::FolderDriveLines(drive.letter, drive.host);
    std::string failure =
        "The folder " + win::Utf8ToAnsi(drive.host) + " has a line break in its path";
    if (!lines || !win::RewriteDriveLines(drive.letter, *lines, failure))
        throw win::Failure(failure + "; nothing was imported");
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

} // namespace

int RunImportCommand(const ImportRequest& request, std::ostream& out, std::ostream& err) {
    const auto import = [&] {
        const std::string folder = ImportedFolder(request.folder);
        auto proposal = ProposeImport(folder);
        if (!proposal)
            throw win::Failure(
                "Cannot read the folder " + folder +
                ": it does not exist, is no folder, or a folder on the way is a symbolic link");
        const std::string cataloguePath = CataloguePath(win::RequireWindowsDirectory());
        Catalogue catalogue;
        if (const auto damage = LoadCatalogue(cataloguePath, catalogue.rawdata))
            throw win::Failure(DamageMessage(cataloguePath, damage->line) +
                               " Nothing was imported");
        catalogue.loadlists();
        MapOwnDrive(*proposal, folder);
        SkipCatalogued(*proposal, catalogue);
        AttachDiscs(*proposal);
        PrintProposal(*proposal, out);
        const std::string added = Counted(proposal->entries.size(), "entry", "entries");
        const std::string skipped = Counted(proposal->skipped.size(), "note", "notes");
        if (request.dryRun) {
            out << "Dry run: " << added << " would be added, " << skipped
                << "; nothing was written.\n";
            return kCommandDone;
        }
        if (!proposal->entries.empty()) {
            // The drive first: entries on a drive that is not there could
            // not start.
            if (proposal->ownDrive)
                MapImportedFolder(*proposal->ownDrive);
            // Read before anything is written, so that a file that cannot
            // be read stops the import with nothing changed.
            const std::string settingsPath = EntrySettingsPath(win::RequireWindowsDirectory());
            EntrySettings settings;
            if (!proposal->discs.empty())
                settings.Load(settingsPath);
            AddProposedEntries(catalogue, proposal->entries);
            catalogue.rawdata.saveToFile(cataloguePath);
            if (!proposal->discs.empty()) {
                for (const AttachedDiscs& discs : proposal->discs)
                    settings.SetDiscs(discs.key, discs.drive);
                settings.Save(settingsPath);
            }
        }
        out << added << " added to " << win::AnsiToUtf8(cataloguePath) << ", " << skipped << ".\n";
        return kCommandDone;
    };
    // A dry run only reads, and reading never waits for the lock.
    return request.dryRun ? Guarded(err, import) : Writing(err, import);
}
