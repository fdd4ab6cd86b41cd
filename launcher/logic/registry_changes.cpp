/*
 * Finds which registry keys differ between two readings of Wine's registry files and writes what a
 * removal needs to put them back. ReadWineRegistry supplies each reading, CompareRegistry turns
 * two of them into a list of keys and their earlier sections, and WriteRegistryRecord stores both.
 * An added key has no earlier section, so it appears in the list alone.
 */
#include "launcher/logic/registry_changes.h"

#include "common/line_list.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

std::map<std::string, std::string> ReadWineRegistry() {
    std::map<std::string, std::string> texts;
    for (const std::string& name : win::WineRegistryFileNames()) {
        // A file that cannot be opened gets no entry in the map, which keeps it apart from one
        // that is there but empty.
        std::ifstream file(win::WineRegistryFile(name), std::ios::binary);
        if (file)
            texts[name] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return texts;
}

std::size_t RegistryChanges::Count(std::string_view kind) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        changes, [&](const RegistryChange& change) { return change.kind == kind; }));
}

RegistryChanges CompareRegistry(const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after) {
    RegistryChanges registry;
    for (const auto& [name, text] : after) {
        // A file that was not there before is compared with an empty text, so its keys count as
        // added.
        const auto earlierText = before.find(name);
        const win::RegistryText was = win::ParseRegistryText(
            earlierText == before.end() ? std::string() : earlierText->second);
        const win::RegistryText now = win::ParseRegistryText(text);
        // Collects the earlier sections of this file: changed keys in their present order, then
        // deleted keys in their former order. A file with only added keys leaves it empty and gets
        // no entry in `earlier`.
        win::RegistryText kept;
        for (const std::string& key : now.keys) {
            const auto old = was.sections.find(key);
            if (old == was.sections.end()) {
                registry.changes.push_back({name, "added", key});
            } else if (!win::SameRegistryValues(old->second, now.sections.at(key))) {
                registry.changes.push_back({name, "changed", key});
                kept.keys.push_back(key);
                kept.sections[key] = old->second;
            }
        }
        for (const std::string& key : was.keys)
            if (!now.sections.contains(key)) {
                registry.changes.push_back({name, "deleted", key});
                kept.keys.push_back(key);
                kept.sections[key] = was.sections.at(key);
            }
        if (!kept.keys.empty())
            registry.earlier[name] = std::move(kept);
    }
    return registry;
}

void WriteRegistryRecord(const RegistryChanges& registry, const std::string& recordFolder) {
    if (registry.changes.empty())
        return;
    const std::string backups = recordFolder + "\\unin.bak";
    // Needed even when `earlier` is empty, because registry.ini goes into this folder as well.
    win::CreateDirectoryA(backups);
    for (const auto& [name, kept] : registry.earlier)
        if (!win::WriteWholeFile(backups + '\\' + name, win::PrintRegistryText(kept)))
            throw win::Failure("Cannot create file " + backups + '\\' + name);
    LineList lines;
    for (const RegistryChange& change : registry.changes)
        lines.add(change.file + '\t' + change.kind + '\t' + change.key);
    lines.saveToFile(backups + "\\registry.ini");
}
