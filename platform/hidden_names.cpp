#include "platform/hidden_names_internal.h"

#include "platform/private_folder.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win::detail {
namespace {

constexpr std::string_view kHiddenPrefix = ".vantorel-";

// A process id written in decimal at the start of text, up to `end`.
std::optional<pid_t> LeadingPid(std::string_view text, std::size_t end) {
    pid_t pid = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + end, pid);
    if (error != std::errc() || stop != text.data() + end || pid <= 0)
        return std::nullopt;
    return pid;
}

// The notes folders, open for the process's life.
struct NotesFolders {
    std::mutex mutex;
    std::map<fs::path, UniqueFd> open;
    std::set<fs::path> swept;
};

NotesFolders& Notes() {
    static NotesFolders notes;
    return notes;
}

// The folder that holds the notes: they matter only until the next process
// of ours writes, so they live with the user's runtime files, not in the
// root beside the user's data.
fs::path CurrentNotes() {
    try {
        return RuntimeFolder() / "unfinished";
    } catch (...) {
        return {};
    }
}

// The notes folder, opened; -1 when it cannot be used.
int NotesFolder(NotesFolders& notes, const fs::path& path) {
    UniqueFd& folder = notes.open[path];
    if (!folder)
        folder = OpenPrivateFolder(path).fd;
    return folder.get();
}

// Removes the hidden file that the note names, when its maker is the
// note's process and the file is still a regular file of that name.
void RemoveNamedFile(int notes, const char* note, pid_t maker) {
    char target[PATH_MAX];
    const ssize_t length = readlinkat(notes, note, target, sizeof target - 1);
    if (length <= 0)
        return;
    const fs::path file(std::string(target, static_cast<std::size_t>(length)));
    const std::string name = file.filename().string();
    if (MakerOfHiddenName(name) != maker)
        return;
    const UniqueFd folder(open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (folder && fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
        unlinkat(folder.get(), name.c_str(), 0);
}

} // namespace

std::string HiddenTemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    return std::string(kHiddenPrefix) + std::to_string(getpid()) + '-' + std::to_string(random());
}

std::optional<pid_t> MakerOfHiddenName(std::string_view name) {
    if (!name.starts_with(kHiddenPrefix))
        return std::nullopt;
    name.remove_prefix(kHiddenPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == name.size() - 1)
        return std::nullopt;
    const std::string_view number = name.substr(dash + 1);
    if (!std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return LeadingPid(name, dash);
}

bool IsRunning(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

HiddenNameNote::HiddenNameNote(const std::string& path) {
    static std::atomic<unsigned long> count{0};
    const fs::path notesPath = CurrentNotes();
    if (notesPath.empty())
        return;
    NotesFolders& notes = Notes();
    const std::lock_guard lock(notes.mutex);
    const int folder = NotesFolder(notes, notesPath);
    if (folder < 0)
        return;
    const std::string name = std::to_string(getpid()) + '-' + std::to_string(++count);
    std::error_code error;
    const std::string target = fs::absolute(path, error).string();
    if (error || symlinkat(target.c_str(), folder, name.c_str()) != 0)
        return;
    folder_ = folder;
    name_ = name;
}

HiddenNameNote::~HiddenNameNote() {
    if (folder_ >= 0)
        unlinkat(folder_, name_.c_str(), 0);
}

void RemoveLeftHiddenNames() {
    const fs::path path = CurrentNotes();
    if (path.empty())
        return;
    NotesFolders& notes = Notes();
    const std::lock_guard lock(notes.mutex);
    if (!notes.swept.insert(path).second)
        return;
    // No notes folder: nothing was ever noted there.
    std::error_code error;
    if (!fs::exists(path, error))
        return;
    const int folder = NotesFolder(notes, path);
    const int listing = folder < 0 ? -1 : openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(listing < 0 ? nullptr : fdopendir(listing),
                                                  &closedir);
    if (!dir) {
        if (listing >= 0)
            close(listing);
        return;
    }
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view note = entry->d_name;
        const std::size_t dash = note.find('-');
        const auto maker = dash == std::string_view::npos ? std::nullopt : LeadingPid(note, dash);
        if (!maker || *maker == self || IsRunning(*maker))
            continue;
        RemoveNamedFile(folder, entry->d_name, *maker);
        unlinkat(folder, entry->d_name, 0);
    }
}

} // namespace win::detail
