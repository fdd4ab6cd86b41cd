#pragma once
// The directory list: shows its current folder's path from the drive's root
// down, then that folder's subfolders; double-clicking (or Enter on) a row
// makes that folder current. Its current folder is always a full Windows path
// (C:\GAMES; a root keeps its backslash, C:\), and pointing it at a folder
// makes that folder the program's current directory.

#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;

namespace win {

// A folder that has been made current, with its directory-entry listing.
struct EnteredFolder {
    std::string path; // full Windows path
    std::vector<std::string> entries;
};

// Makes a folder the program's current directory and lists it; raises a
// Failure naming the folder when it cannot be entered or read.
EnteredFolder EnterFolder(std::string_view folder);

class DirectoryList : public QListWidget {
    Q_OBJECT
  public:
    // Starts at the program's current directory without moving it.
    explicit DirectoryList(QWidget* parent = nullptr);

    const std::string& Directory() const { return directory_; }
    // Enters the folder; on a failure the list stays where it was.
    void SetDirectory(std::string_view folder);

    // The drive letter of the current folder, as written there.
    char Drive() const;
    // Moves to the given drive's own current directory, unless the current
    // folder already is on that drive (compared without regard to case).
    void SetDrive(char letter);

  signals:
    void DirectoryChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Show(std::string_view folder, const std::vector<std::string>& subfolders);
    void OpenRow(const QListWidgetItem* row);

    std::string directory_;
};

} // namespace win
