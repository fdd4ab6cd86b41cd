/*
 * Takes back a setup's registry changes by editing Wine's registry files as text. The index
 * registry.ini names a registry file, a kind and a key on each line; the keys are grouped by file,
 * so each file is parsed and written once. Earlier contents come from the copy of the same name in
 * unin.bak. Copies and index are deleted only after every file was written, so a failure keeps
 * them and a later run can repeat the same edits.
 */
#include "remove/logic/restore_registry.h"

#include "common/line_list.h"
#include "platform/ansi.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/wine.h"
#include "platform/wine_registry.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace uninstall {
namespace {

struct KeyToRestore {
    // Only "added" is told apart, and takes the key out; with any other kind the key gets its
    // earlier section back.
    std::string kind;
    std::string key;
};

// Takes a host path, not a Windows one, hence the plain stream. A file that cannot be opened gives
// an empty text.
std::string HostText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

void RestoreRegistry(std::string_view installDir) {
    const std::string backups = std::string(installDir) + "\\unin.bak";
    const auto index = win::ReadWholeFile(backups + "\\registry.ini");
    if (!index)
        return;
    LineList lines;
    lines.setText(*index);
    std::map<std::string, std::vector<KeyToRestore>> byFile;
    for (const std::string& line : lines.lines()) {
        const std::size_t first = line.find('\t');
        // In "user.reg<TAB>added<TAB>Software" first is 8 and second 14, so the kind is the 14 - 8
        // - 1 = 5 characters between them. The key is everything after the second tab.
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second != std::string::npos)
            byFile[line.substr(0, first)].push_back(
                {line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    const std::vector<std::string> names = win::WineRegistryFileNames();
    // Wine's server writes the files when it ends; edited while it runs, they
    // would be written over.
    win::SettleWinePrefix();
    for (const auto& [name, keys] : byFile) {
        if (std::ranges::find(names, name) == names.end())
            continue; // a record names only the prefix's own files
        win::RegistryText registry = win::ParseRegistryText(HostText(win::WineRegistryFile(name)));
        const win::RegistryText earlier =
            win::ParseRegistryText(win::ReadWholeFile(backups + '\\' + name).value_or(""));
        for (const KeyToRestore& restore : keys) {
            if (restore.kind == "added") {
                // A key stands both in sections and in the list keys, and the two must change
                // together.
                registry.sections.erase(restore.key);
                std::erase(registry.keys, restore.key);
                continue;
            }
            // A key that the saved copy does not hold is left as it stands now, not removed.
            const auto section = earlier.sections.find(restore.key);
            if (section == earlier.sections.end())
                continue;
            // Tested before the assignment below, which would itself create the section; a key
            // still present must not be listed twice.
            if (!registry.sections.contains(restore.key))
                registry.keys.push_back(restore.key);
            registry.sections[restore.key] = section->second;
        }
        const std::string text = win::PrintRegistryText(registry);
        if (!win::ReplaceHostFile(win::WineRegistryFile(name),
                                  [&](const win::BytePieces& write) { return write(text); }))
            throw win::Failure("Cannot create file " +
                               win::Utf8ToAnsi(win::WineRegistryFile(name).string()));
    }
    // The folder unin.bak is left standing here; RestoreKeptFiles tries to remove it.
    for (const std::string& name : names)
        win::DeleteFileA(backups + '\\' + name);
    win::DeleteFileA(backups + "\\registry.ini");
}

} // namespace uninstall
