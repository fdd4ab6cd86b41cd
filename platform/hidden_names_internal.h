#pragma once
// The hidden names that a file being written has for a moment
// (".vantorel-PID-N": where the file system has no unnamed files, and while
// a new file is renamed over an old one), and the notes that make sure such
// a name never outlives a process that was killed while it had one.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace win::detail {

// A hidden name that nothing else uses yet. Folder listings never show it.
std::string HiddenTemporaryName();

// The process that made a hidden name, or nullopt when the name is not one
// of ours.
std::optional<pid_t> MakerOfHiddenName(std::string_view name);

// Whether the process still runs.
bool IsRunning(pid_t pid);

// While it lives, a note in the folder "unfinished" of the user's private
// runtime folder (private_folder.h) names the hidden file at path (a host
// path). A process killed before it removed the
// name leaves the note; the next process of ours that writes a file, into
// whatever folder, then removes the name (see RemoveLeftHiddenNames), so a
// folder that nothing writes to again keeps no such file either. Without a
// usable notes folder the write goes on unnoted.
class HiddenNameNote {
  public:
    explicit HiddenNameNote(const std::string& path);
    ~HiddenNameNote();
    HiddenNameNote(const HiddenNameNote&) = delete;
    HiddenNameNote& operator=(const HiddenNameNote&) = delete;

  private:
    int folder_ = -1; // the notes folder, owned by the notes' cache
    std::string name_;
};

// Removes, once per process and notes folder, each hidden file that a note of a
// process that no longer runs names (a regular file whose name is still
// one of ours), and the note.
void RemoveLeftHiddenNames();

} // namespace win::detail
