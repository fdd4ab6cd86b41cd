#include "platform/drives.h"

#include "platform/ansi.h"
#include "platform/disc_copies.h"
#include "platform/drives_report.h"
#include "platform/failure.h"
#include "platform/host_paths_internal.h"
#include "platform/time_stamps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

constexpr const char* kDrivesFile = "drives";
constexpr const char* kWindowsDirectory = "C:\\WINDOWS";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A host directory without a trailing separator, "/" excepted.
fs::path WithoutTrailingSeparator(fs::path path) {
    if (!path.has_filename() && path != path.root_path())
        path = path.parent_path();
    return path;
}

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user ? fs::path(user->pw_dir) : fs::path("/");
}

fs::path RootPathFromEnvironment(const char* root, const char* data) {
    if (root && *root) {
        std::error_code error;
        const fs::path absolute = fs::absolute(root, error);
        return (error ? fs::path(root) : absolute).lexically_normal();
    }
    if (data && *data && fs::path(data).is_absolute())
        return fs::path(data) / "vantorel";
    return HomeDirectory() / ".local" / "share" / "vantorel";
}

// The root the environment names. It is worked out again only when the
// variables it comes from change (a test may point VANTOREL_ROOT at a new
// directory at any time), or on every call when VANTOREL_ROOT is relative,
// since it then depends on the current directory.
const fs::path& RootPath() {
    thread_local std::string namedBy;
    thread_local fs::path root;
    const char* rootVariable = std::getenv("VANTOREL_ROOT");
    if (rootVariable && *rootVariable == '/') {
        // An absolute VANTOREL_ROOT alone decides.
        if (root.empty() || namedBy != rootVariable) {
            root = RootPathFromEnvironment(rootVariable, nullptr);
            namedBy = rootVariable;
        }
        return root;
    }
    const char* dataVariable = std::getenv("XDG_DATA_HOME");
    const char* homeVariable = std::getenv("HOME");
    std::string variables;
    for (const char* variable : {rootVariable, dataVariable, homeVariable}) {
        variables += variable ? variable : "";
        variables += '\0'; // never part of a variable, so no mix-up with the case above
    }
    const bool relative = rootVariable && *rootVariable;
    if (relative || root.empty() || variables != namedBy) {
        root = RootPathFromEnvironment(rootVariable, dataVariable);
        namedBy = std::move(variables);
    }
    return root;
}

// Lays out a new root: the Windows folders first and the drives file last, so
// that a root left half made is completed on the next use. The drives file is
// renamed into place so that two programs starting at once never see half of
// it.
void LayOutRoot(const fs::path& root) {
    std::error_code error;
    const fs::path windows = root / "drive_c" / "WINDOWS";
    fs::create_directories(windows / "system", error);
    fs::create_directories(windows / "Start Menu" / "Programs", error);
    const fs::path temporary = root / (".drives." + std::to_string(getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "C=drive_c\r\nZ=/\r\n";
        if (!out.flush())
            return;
    }
    fs::rename(temporary, root / kDrivesFile, error);
    if (error)
        fs::remove(temporary, error);
}

// Where a drive's folder is now: the path the drives file gives, with every
// link on the way followed.
fs::path FolderNow(const fs::path& spelled) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(spelled, error);
    return error ? spelled : WithoutTrailingSeparator(std::move(canonical));
}

struct ParsedDrives {
    std::vector<Drive> drives;
    // The drives whose folder is reached through a link (their place in
    // drives, and the path the file gives): the link may be pointed
    // elsewhere at any time, and no report covers what it points through,
    // so they are followed again on every use.
    std::vector<std::pair<std::size_t, fs::path>> throughLinks;
    // The images in the drives, with their keys when read: a changed image
    // is unpacked again.
    struct Image {
        fs::path path;
        std::optional<std::string> key;
        uint64_t guard; // watched before its key was read
    };
    std::vector<Image> images;
};

// Whether every image in a drive is still the one that was unpacked.
bool ImagesUnchanged(const ParsedDrives& parsed) {
    return std::ranges::all_of(parsed.images,
                               [](const auto& image) { return ImageKey(image.path) == image.key; });
}

// What the drives file says of one letter: a folder or a set of images.
struct Mapping {
    std::size_t line = 0; // the line that decided it
    std::string text;     // and its text, for a report
    fs::path folder;
    std::optional<DiscSet> discs;
};

constexpr std::string_view kImageLine = ":image=";
constexpr std::string_view kInDriveImageLine = ":image*=";

// Adds an image line ("X:image=" or "X:image*=") to the letter's set;
// false when the line is not one.
bool TakeImageLine(const fs::path& root, std::string_view line, std::size_t number,
                   std::map<char, Mapping>& mappings) {
    const std::string_view rest = line.substr(1);
    const bool inDrive = rest.starts_with(kInDriveImageLine);
    if (!inDrive && !rest.starts_with(kImageLine))
        return false;
    const std::string_view named =
        rest.substr(inDrive ? kInDriveImageLine.size() : kImageLine.size());
    const fs::path image = (root / fs::path(named)).lexically_normal();
    const auto kind = DiscKindOfName(image);
    if (named.empty() || !kind)
        return false;
    Mapping& mapping = mappings[UpperLetter(line[0])];
    if (!mapping.discs)
        mapping = Mapping{number, std::string(line), {}, DiscSet{{}, 0, *kind}};
    if (inDrive)
        mapping.discs->inDrive = mapping.discs->images.size();
    mapping.discs->images.push_back(image);
    return true;
}

ParsedDrives ParseDrives(const fs::path& root, std::string_view bytes) {
    std::map<char, Mapping> mappings; // a later line for a letter wins
    std::size_t start = 0;
    // Lines as a line list counts them: CR, LF and the pair CR LF end one.
    for (std::size_t number = 1; start < bytes.size(); ++number) {
        std::size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            stop = bytes.size();
        const std::string_view line = bytes.substr(start, stop - start);
        start = stop + (bytes.substr(stop, 2) == "\r\n" ? 2 : 1);
        if (line.size() >= 3 && IsAsciiLetter(line[0]) && line[1] == ':' &&
            TakeImageLine(root, line, number, mappings))
            continue;
        if (line.size() < 3 || !IsAsciiLetter(line[0]) || line[1] != '=') {
            if (line.find_first_not_of(" \t") != std::string_view::npos)
                detail::SayMalformedDrivesLine(root / kDrivesFile, number, std::string(line));
            continue;
        }
        const fs::path host = root / fs::path(line.substr(2)); // an absolute path replaces root
        mappings[UpperLetter(line[0])] =
            Mapping{number, std::string(line), WithoutTrailingSeparator(host.lexically_normal()),
                    std::nullopt};
    }
    ParsedDrives parsed;
    for (auto& [letter, mapping] : mappings) {
        if (mapping.discs) {
            std::string failure;
            const fs::path& image = mapping.discs->images[mapping.discs->inDrive];
            const uint64_t guard = detail::GuardFile(image);
            parsed.images.push_back({image, ImageKey(image), guard});
            auto copy = DiscCopyFolder(root, image, failure);
            if (!copy) {
                detail::SayUnusableDrivesLine(root / kDrivesFile, mapping.line, mapping.text,
                                              failure);
                continue;
            }
            parsed.drives.push_back({letter, std::move(*copy), std::move(mapping.discs)});
            continue;
        }
        fs::path now = FolderNow(mapping.folder);
        if (now != mapping.folder)
            parsed.throughLinks.emplace_back(parsed.drives.size(), mapping.folder);
        parsed.drives.push_back({letter, std::move(now), std::nullopt});
    }
    return parsed;
}

// The parsed drives file, read again only when the root, or the file itself
// (replaced, resized or modified), has changed.
struct DrivesCache {
    fs::path root;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    off_t size = -1;
    // Whether the stamp proves the file unchanged (time_stamps.h); a file
    // whose stamp was too recent when it was read is read again.
    bool settled = false;
    ParsedDrives parsed;
    // While the kernel reports the file and its path unchanged, it is not
    // looked at at all.
    uint64_t guard = 0;
};

bool Settled(const struct stat& info) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto age = std::chrono::seconds(now.tv_sec - info.st_mtim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - info.st_mtim.tv_nsec);
    return IsSettledStamp(age);
}

// The drives of the cache, those reached through a link followed again.
const std::vector<Drive>& FollowedAgain(ParsedDrives& parsed) {
    for (const auto& [at, spelled] : parsed.throughLinks)
        parsed.drives[at].host = FolderNow(spelled);
    return parsed.drives;
}

const std::vector<Drive>& CachedDrives() {
    static DrivesCache cache;
    const fs::path& root = RootPath();
    if (cache.guard && cache.root.native() == root.native() && detail::GuardHolds(cache.guard) &&
        std::ranges::all_of(cache.parsed.images, [](const ParsedDrives::Image& image) {
            return image.guard && detail::GuardHolds(image.guard);
        }))
        return FollowedAgain(cache.parsed);
    const fs::path file = root / kDrivesFile;
    // Watched before it is read: a change from then on is reported.
    const uint64_t guard = detail::GuardFile(file);
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        LayOutRoot(root); // a new root, or one whose drives file went
        detail::ApplyReportsNow();
        if (stat(file.c_str(), &info) != 0) {
            cache = DrivesCache{root, 0, 0, {}, -1, false, {}, 0};
            return cache.parsed.drives;
        }
    }
    if (cache.settled && cache.root == root && cache.device == info.st_dev &&
        cache.inode == info.st_ino && cache.size == info.st_size &&
        cache.modified.tv_sec == info.st_mtim.tv_sec &&
        cache.modified.tv_nsec == info.st_mtim.tv_nsec && ImagesUnchanged(cache.parsed)) {
        cache.guard = guard;
        return FollowedAgain(cache.parsed);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cache = DrivesCache{root,
                        info.st_dev,
                        info.st_ino,
                        info.st_mtim,
                        info.st_size,
                        Settled(info),
                        ParseDrives(root, bytes),
                        guard};
    return cache.parsed.drives;
}

// The drive in the cache; the pointer holds until the cache is next read.
const Drive* FindCachedDrive(char letter) {
    const auto& drives = CachedDrives();
    const auto found = std::ranges::find(drives, UpperLetter(letter), &Drive::letter);
    return found == drives.end() ? nullptr : &*found;
}

// The current directories of the drives that are not current, in process
// memory as on Windows. They belong to one root: a new root starts afresh.
std::map<char, std::string>& RememberedDirectories() {
    static fs::path root;
    static std::map<char, std::string> directories;
    const fs::path& current = RootPath();
    if (current != root) {
        root = current;
        directories.clear();
    }
    return directories;
}

std::optional<std::string> CurrentDirectoryText() {
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error)
        return std::nullopt;
    return ToWindowsPath(working);
}

// Hands each name between a path's separators to take, in order; repeated
// separators count as one. False as soon as take refuses a name.
template <typename Take> bool ForEachComponent(std::string_view text, Take take) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && !IsSeparator(text[stop]))
            ++stop;
        if (stop > start && !take(text.substr(start, stop - start)))
            return false;
        start = stop + 1;
    }
    return true;
}

// A Windows path brought to its full form: a drive and the names below its
// root, "." and ".." resolved.
struct FullPath {
    char drive;        // upper case
    char spelledDrive; // as the caller wrote it
    std::vector<std::string> components;

    std::string text() const {
        std::string result{spelledDrive, ':', '\\'};
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (i > 0)
                result += '\\';
            result += components[i];
        }
        return result;
    }
};

std::optional<FullPath> ResolveFullPath(std::string_view text) {
    if (text.empty() || (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])))
        return std::nullopt; // nothing, or a network (UNC) path
    FullPath full{};
    std::string_view rest = text;
    std::string base; // the directory a relative path starts from
    if (text.size() >= 2 && text[1] == ':') {
        if (!IsAsciiLetter(text[0]))
            return std::nullopt;
        full.drive = UpperLetter(text[0]);
        full.spelledDrive = text[0];
        rest = text.substr(2);
        if (rest.empty() || !IsSeparator(rest[0]))
            base = GetDriveCurrentDirectory(full.drive);
    } else {
        const auto current = CurrentDirectoryText();
        if (!current)
            return std::nullopt;
        full.drive = full.spelledDrive = (*current)[0];
        if (!IsSeparator(rest[0]))
            base = *current;
    }
    auto& components = full.components;
    if (!base.empty())
        ForEachComponent(std::string_view(base).substr(2), [&](std::string_view name) {
            components.emplace_back(name);
            return true;
        });
    const bool valid = ForEachComponent(rest, [&](std::string_view name) {
        if (!detail::IsWindowsName(name))
            return false;
        if (name == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (name != ".") {
            components.emplace_back(name);
        }
        return true;
    });
    if (!valid)
        return std::nullopt;
    return full;
}

// The part of path below prefix, or nullopt when prefix is not a leading
// run of path's components.
std::optional<fs::path> RelativeBelow(const fs::path& path, const fs::path& prefix) {
    auto [p, q] = std::mismatch(path.begin(), path.end(), prefix.begin(), prefix.end());
    if (q != prefix.end())
        return std::nullopt;
    fs::path below;
    for (; p != path.end(); ++p)
        below /= *p;
    return below;
}

// Where a host path lies in the drive system: the drive whose host
// directory is the longest leading part of it, and the names below that.
struct DrivePlace {
    const Drive* drive;
    fs::path below;
};

std::optional<DrivePlace> FindDrivePlace(const fs::path& hostPath) {
    std::error_code error;
    const fs::path path =
        WithoutTrailingSeparator(fs::absolute(hostPath, error).lexically_normal());
    if (error)
        return std::nullopt;
    std::optional<DrivePlace> best;
    std::ptrdiff_t bestDepth = -1;
    for (const Drive& drive : CachedDrives()) {
        const auto below = RelativeBelow(path, drive.host);
        const auto depth = std::distance(drive.host.begin(), drive.host.end());
        if (below && depth > bestDepth) {
            best = DrivePlace{&drive, *below};
            bestDepth = depth;
        }
    }
    return best;
}

std::optional<std::string> FitBuffer(std::optional<std::string> text, std::size_t bufferSize) {
    if (!text || text->size() + 1 > bufferSize)
        return std::nullopt;
    return text;
}

} // namespace

fs::path RootDirectory() {
    const fs::path root = RootPath();
    std::error_code error;
    if (fs::symlink_status(root / kDrivesFile, error).type() == fs::file_type::not_found)
        LayOutRoot(root);
    return root;
}

std::vector<Drive> GetDrives() {
    return CachedDrives();
}

std::optional<Drive> FindDrive(char letter) {
    const Drive* drive = FindCachedDrive(letter);
    return drive ? std::optional<Drive>(*drive) : std::nullopt;
}

std::optional<fs::path> ToHostPath(std::string_view windowsPath) {
    auto resolution = detail::ResolveHostPath(windowsPath);
    if (!resolution)
        return std::nullopt;
    return fs::path(std::move(resolution->host));
}

std::optional<std::string> ToWindowsPath(const fs::path& hostPath) {
    const auto place = FindDrivePlace(hostPath);
    if (!place)
        return std::nullopt;
    std::string text{place->drive->letter, ':', '\\'};
    bool first = true;
    for (const fs::path& hostName : place->below) {
        // A host name that Windows cannot spell has no Windows path at all:
        // a backslash in it would name a different file.
        const std::string name = detail::ToWindowsName(hostName);
        if (!detail::IsWindowsName(name))
            return std::nullopt;
        if (!first)
            text += '\\';
        text += name;
        first = false;
    }
    return text;
}

std::optional<std::string> GetFullPathNameA(std::string_view windowsPath) {
    const auto full = ResolveFullPath(windowsPath);
    if (!full)
        return std::nullopt;
    return full->text();
}

std::optional<std::string> GetCurrentDirectoryA(std::size_t bufferSize) {
    return FitBuffer(CurrentDirectoryText(), bufferSize);
}

bool SetCurrentDirectoryA(std::string_view windowsPath) {
    const auto target = ToHostPath(windowsPath);
    std::error_code error;
    if (!target || !fs::is_directory(*target, error))
        return false;
    const auto previous = CurrentDirectoryText();
    if (chdir(target->c_str()) != 0)
        return false;
    if (previous)
        RememberedDirectories()[previous->front()] = *previous;
    return true;
}

std::string GetDriveCurrentDirectory(char driveLetter) {
    const char letter = UpperLetter(driveLetter);
    if (const auto current = CurrentDirectoryText(); current && current->front() == letter)
        return *current;
    const auto& remembered = RememberedDirectories();
    if (const auto found = remembered.find(letter); found != remembered.end())
        return found->second;
    return std::string{letter, ':', '\\'};
}

std::optional<std::string> GetWindowsDirectoryA(std::size_t bufferSize) {
    return FitBuffer(std::string(kWindowsDirectory), bufferSize);
}

std::string RequireCurrentDirectory(std::size_t bufferSize) {
    const auto current = CurrentDirectoryText();
    if (!current) {
        std::error_code error;
        const fs::path working = fs::current_path(error);
        if (!error && FindDrivePlace(working))
            throw Failure("The current directory has a folder name that Windows cannot spell");
        throw Failure("The current directory is on no drive");
    }
    if (!FitBuffer(current, bufferSize))
        throw Failure("The current directory is " + std::to_string(bufferSize) +
                      " characters or longer");
    return *current;
}

std::string RequireWindowsDirectory(std::size_t bufferSize) {
    const auto windows = GetWindowsDirectoryA(bufferSize);
    if (!windows)
        throw Failure("The Windows directory is " + std::to_string(bufferSize) +
                      " characters or longer");
    return *windows;
}

namespace detail {

const fs::path& NamedRootDirectory() {
    return RootPath();
}

namespace {

// The names of a full Windows path resolved below its drive's folder, the
// last one left out when the folder that holds it is asked for.
std::optional<Resolution> ResolveBelowDrive(std::string_view windowsPath, bool holdingFolder,
                                            LastName last) {
    const OneLookAtReports look;
    auto full = ResolveFullPath(windowsPath);
    const Drive* drive = full ? FindCachedDrive(full->drive) : nullptr;
    if (!drive || (holdingFolder && full->components.empty()))
        return std::nullopt;
    if (holdingFolder)
        full->components.pop_back();
    return ResolveNames(drive->host.native(), full->components, last);
}

} // namespace

std::optional<Resolution> ResolveHostPath(std::string_view windowsPath, LastName last) {
    return ResolveBelowDrive(windowsPath, false, last);
}

std::optional<Resolution> ResolveHoldingFolder(std::string_view windowsPath) {
    return ResolveBelowDrive(windowsPath, true, LastName::LookUp);
}

std::optional<NamesBelowDrive> ResolveNamesBelowDrive(std::string_view windowsPath, LastName last) {
    const OneLookAtReports look;
    auto full = ResolveFullPath(windowsPath);
    const auto drive = full ? FindDrive(full->drive) : std::nullopt;
    if (!drive)
        return std::nullopt;
    const Resolution resolution = ResolveNames(drive->host.native(), full->components, last);
    NamesBelowDrive names;
    names.driveFolder = drive->host.native();
    names.foldersFound = resolution.folderExists || full->components.empty();
    names.lastMissing = resolution.lastMissing;
    names.holdingFolder = resolution.holdingFolder;
    names.windowsNames = std::move(full->components);
    // The resolution joins the host's names below the drive's folder with
    // '/', which no host name holds.
    const std::string_view below =
        std::string_view(resolution.host).substr(names.driveFolder.size());
    for (std::size_t start = 0; start < below.size();) {
        const std::size_t stop = std::min(below.find('/', start), below.size());
        if (stop > start)
            names.hostNames.emplace_back(below.substr(start, stop - start));
        start = stop + 1;
    }
    if (names.hostNames.size() != names.windowsNames.size())
        return std::nullopt;
    return names;
}

} // namespace detail

std::optional<std::string> TypedFolderToWindows(const std::string& typed) {
    const bool windowsPath =
        typed.size() >= 2 && std::isalpha(static_cast<unsigned char>(typed[0])) && typed[1] == ':';
    if (windowsPath)
        return Utf8ToAnsi(typed);
    std::error_code error;
    const auto host = std::filesystem::absolute(typed, error);
    if (error)
        return std::nullopt;
    // "media/" names the folder "media", not a nameless entry in it.
    std::filesystem::path folder = host.lexically_normal();
    if (!folder.has_filename() && folder != folder.root_path())
        folder = folder.parent_path();
    return ToWindowsPath(folder);
}

} // namespace win
