#pragma once
// What a Windows setup changed in Wine's registry: the prefix's registry
// files read before the setup and after it, once Wine's server has written
// them, compared key by key (the time stamps aside). The record keeps, in
// unin.bak beside the uninstall log, registry.ini, a line
// "FILE<TAB>added|changed|deleted<TAB>KEY" each, and for the keys that were
// there before, their earlier sections in a file of the registry file's
// name, so that the removal takes the added keys away and puts the others
// back as they were.

#include "platform/wine_registry.h"

#include <map>
#include <string>
#include <vector>

// The prefix's registry files that exist, by name, with their text.
std::map<std::string, std::string> ReadWineRegistry();

struct RegistryChange {
    std::string file;
    std::string kind; // "added", "changed" or "deleted"
    std::string key;
};

struct RegistryChanges {
    std::vector<RegistryChange> changes;
    // The earlier sections of the changed and deleted keys, by file.
    std::map<std::string, win::RegistryText> earlier;
    std::size_t Count(std::string_view kind) const;
};

RegistryChanges CompareRegistry(const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after);

// Writes the registry part of the record into the record's folder (a
// Windows path); nothing when there are no changes. Raises a win::Failure
// when it cannot be written.
void WriteRegistryRecord(const RegistryChanges& registry, const std::string& recordFolder);
