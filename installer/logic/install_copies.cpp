#include "installer/logic/install_copies.h"

#include "platform/failure.h"
#include "platform/kept_files.h"

namespace {

void AddOwned(std::set<win::FileId>& owned, const std::string& path) {
    if (const auto target = win::LookAtCopyTarget(path); target && target->entry)
        owned.insert(*target->entry);
}

} // namespace

InstallCopies::InstallCopies(const std::string& windowsDirectory, const std::string& destination,
                             const std::string& title, const std::string& groupLine,
                             const LineList& earlier)
    : protected_(windowsDirectory, destination), log_(destination, title, groupLine, earlier),
      backups_(destination) {
    for (std::size_t line = 1; line < earlier.count(); ++line) {
        const std::string& entry = earlier.at(line);
        if (!entry.empty() && entry.front() != ':' && entry.front() != '+')
            AddOwned(owned_, entry);
    }
    // A file kept earlier has the installation's copy in its place.
    for (const KeptFile& kept : backups_.Earlier())
        AddOwned(owned_, kept.original);
}

bool InstallCopies::Copy(const std::string& source, const std::string& destination) {
    const auto target = targets_.Look(destination);
    if (target && protected_.Refuses(destination, *target))
        throw win::Failure("Cannot create file " + destination);
    // Kept before the log names the path: `remove` deletes what the log
    // names, and then puts the kept file back.
    const bool replacesOwn = target && target->entry && owned_.contains(*target->entry);
    if (target && target->entry && !target->entryIsFolder && !replacesOwn)
        backups_.Keep(destination, *target->entry);
    log_.AddFile(destination);
    if (!target)
        return false;
    const auto made = targets_.CopyOver(source, target->entry);
    if (!made)
        return false;
    owned_.insert(made->id);
    backups_.NoteWritten(destination, made->stamp);
    // A newer copy of the installation's own file stays when the run is
    // taken back: the installation goes on owning it.
    if (!replacesOwn)
        made_.emplace_back(destination, made->id);
    return true;
}

std::vector<std::string> InstallCopies::TakeBack() {
    std::vector<std::string> stayed;
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
        if (win::RemoveEntryA(made->first, made->second))
            continue;
        if (const auto there = win::LookAtCopyTarget(made->first);
            there && there->entry == made->second)
            stayed.push_back(made->first);
    }
    made_.clear();
    for (std::string& original : backups_.PutBack())
        stayed.push_back(std::move(original));
    return stayed;
}
