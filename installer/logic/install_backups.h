#pragma once
// The files that installations replaced although they did not own them,
// kept in the folder unin.bak beside the uninstall log so that `remove`
// puts them back. Each is there under a number; the folder's index.ini
// names them, a line "number<TAB>original path" each (Windows-1252, CR LF),
// added whole once the kept file is in place. A reinstall adds to what
// earlier runs kept.
//
// The same folder's written.ini stamps every file the run copied, as the
// copy left it: a line "inode<TAB>size<TAB>modified (ns)<TAB>full path",
// added once the copy is in place, a batch of lines in one write. A run
// killed before its last batch leaves those copies unstamped, which
// `remove` counts as the installation's own. `remove` keeps a logged file that no
// longer matches its stamp (one that the user, or a later installation,
// put there since), and does not put the kept file back over it.

#include "common/line_list.h"
#include "platform/find_files.h"
#include "platform/kept_files.h"
#include "platform/record_file.h"

#include <optional>
#include <string>
#include <vector>

struct KeptFile {
    std::string number;
    std::string original;
};

// The folder and its index, as the destination directory's text names them.
std::string BackupFolderPath(const std::string& destination);
std::string BackupIndexPath(const std::string& destination);

// The index's lines; lines of another form (the empty ones between records)
// are passed over.
std::vector<KeptFile> ReadBackupIndex(const std::string& indexBytes);

class InstallBackups {
  public:
    explicit InstallBackups(const std::string& destination);

    // What earlier runs kept.
    const std::vector<KeptFile>& Earlier() const { return earlier_; }
    // Keeps the entry at original, which is `entry`, before a copy replaces
    // it. Raises "Cannot create file <kept path>" when it cannot be kept.
    void Keep(const std::string& original, win::FileId entry);

    // Stamps the file at path with the stamp of the copy made there, as the
    // copy left it; raises "Cannot create file <written.ini>" when the stamps
    // cannot be written.
    void NoteWritten(const std::string& path, const win::EntryStamp& made);
    // Writes the stamps not written yet; raises as NoteWritten does.
    void WriteStamps();

    // Puts back what this run kept, the latest first, and takes the index,
    // the stamps and the folder back to where the run found them. Returns the original
    // paths that could not be put back (their kept files stay).
    std::vector<std::string> PutBack();

  private:
    void Open();
    void OpenFolder();

    std::string destination_;
    std::optional<std::string> earlierIndex_;
    std::vector<KeptFile> earlier_;
    std::vector<KeptFile> keptNow_;
    std::optional<win::RecordFile> index_;
    std::optional<std::string> earlierWritten_;
    std::optional<win::RecordFile> written_;
    std::string pendingStamps_;
    std::optional<win::FileId> madeFolder_;
    std::size_t nextNumber_ = 1;
};
