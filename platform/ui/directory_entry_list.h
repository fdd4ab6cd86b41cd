#pragma once
// The directory-entry list: the "[.]", "[..]" and "[name]" entries of one
// folder's subfolders, in the sorted order of the platform's listings.
// Pointing it at a folder makes that folder the program's current directory.

#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The subfolder names of a listing: the entries from the third on (the first
// two are the folder itself and its parent), each without its brackets.
std::vector<std::string> SubfolderNames(const std::vector<std::string>& entries);

class DirectoryEntryList : public QListWidget {
    Q_OBJECT
  public:
    explicit DirectoryEntryList(QWidget* parent = nullptr);

    // Enters the folder and lists it; raises a Failure naming the folder when
    // it cannot be read or entered, and then keeps its old entries.
    void SetDirectory(std::string_view folder);
    const std::string& Directory() const { return directory_; }

    const std::vector<std::string>& Entries() const { return entries_; }
    // The names of the folder's subfolders, in the list's order.
    std::vector<std::string> SubfolderNames() const;

  private:
    std::string directory_;
    std::vector<std::string> entries_;
};

} // namespace win
