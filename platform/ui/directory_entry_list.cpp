/*
 * Fills a list widget with a folder's bracketed entries and derives plain subfolder names from the
 * stored entries, not from the rows.
 */
#include "platform/ui/directory_entry_list.h"

#include "platform/ui/directory_list.h"
#include "platform/ui/qt_text.h"

namespace win {

std::vector<std::string> SubfolderNames(const std::vector<std::string>& entries) {
    std::vector<std::string> names;
    for (std::size_t i = 2; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        // "[SUB]" has size 5, so 3 characters from index 1 give "SUB".
        names.push_back(entry.size() >= 2 ? entry.substr(1, entry.size() - 2) : std::string());
    }
    return names;
}

DirectoryEntryList::DirectoryEntryList(QWidget* parent) : QListWidget(parent) {}

void DirectoryEntryList::SetDirectory(std::string_view folder) {
    // This may throw, so it runs before any member or row is touched.
    EnteredFolder entered = EnterFolder(folder);
    directory_ = std::move(entered.path);
    entries_ = std::move(entered.entries);
    clear();
    for (const std::string& entry : entries_)
        addItem(ToQt(entry));
}

std::vector<std::string> DirectoryEntryList::SubfolderNames() const {
    return win::SubfolderNames(entries_);
}

} // namespace win
