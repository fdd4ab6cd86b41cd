#include "platform/desktop_menu.h"

#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/png_bytes.h"
#include "platform/shell_links.h"
#include "platform/unique_fd.h"

#include "platform/time_stamps.h"

#include "common/text_order.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace win {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeyName = "X-Vantorel-Root";
// The root's folder, so that a later reconcile of any root can tell that
// this root has gone and take its files away.
constexpr std::string_view kFolderName = "X-Vantorel-Root-Folder";
// In a group's ".directory" file: the group folder as it was read.
constexpr std::string_view kGroupFolderName = "X-Vantorel-Group-Folder";
constexpr std::string_view kUnsettled = "unsettled";
constexpr std::string_view kOurNames = "vantorel-";
// Keeps file names within the usual 255 bytes: prefix 18, group 100, "-" 1, item 100 and
// ".desktop" 8 make 227, and the temporary name in WriteAt adds about 18 more.
constexpr std::size_t kLongestEscapedName = 100;

// An XDG base directory: the variable when it holds an absolute path,
// else the default below HOME.
std::optional<fs::path> BaseDirectory(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // An empty or relative value counts as unset, so the default below HOME applies; a relative
    // path would depend on the current directory.
    if (value && fs::path(value).is_absolute())
        return fs::path(value);
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / underHome;
    return std::nullopt;
}

// 64-bit FNV-1a, with the product wrapping modulo 2^64. The result goes into file names and the
// key, so any change here would leave files already on disk unrecognised.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Fills the text from the right, one nibble at a time, and drops whatever does not fit:
// Hex(0x1234, 2) gives "34", Hex(0x1234, 6) gives "001234".
std::string Hex(std::uint64_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

// A Windows name as a part of a desktop-file id: letters and digits stay,
// every other byte becomes "_" and its two hex digits, so that "-" can
// separate the parts and no two names meet. A very long name is cut and
// told apart by a hash of the whole.
std::string EscapeName(std::string_view name) {
    std::string escaped;
    // The unsigned type matters: byte 0xE4 must give indexes 14 and 4 ("_E4"), where a signed char
    // could shift to a negative index. "A-B c" becomes "A_2DB_20c".
    for (const unsigned char byte : name) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9');
        if (plain) {
            escaped += static_cast<char>(byte);
        } else {
            escaped += '_';
            escaped += "0123456789ABCDEF"[byte >> 4];
            escaped += "0123456789ABCDEF"[byte & 15];
        }
    }
    // 91 kept characters, "_" and 8 hash digits make exactly 100. The hash is taken of the raw
    // name, so names that differ only after the cut still get different endings unless the 32 bits
    // collide. The cut may split an escape, which does no harm as nothing here decodes it.
    if (escaped.size() > kLongestEscapedName)
        escaped = escaped.substr(0, kLongestEscapedName - 9) + '_' + Hex(Fnv1a(name), 8);
    return escaped;
}

// A value of a desktop-file key of type string or localestring.
std::string EscapeValue(std::string_view value) {
    std::string escaped;
    // The backslash has to be doubled, or a literal backslash followed by "n" in a path would be
    // read back as a line break. A raw line break would end the value and start a new key.
    for (const char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// One pass over the input, so the "&" of an inserted entity is not escaped again. Quotes stay as
// they are, which suits element text, its only use here, but not attribute values.
std::string XmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// A host path as a value that every one of the mirror's formats holds as it
// is (a desktop-file value, an XML comment, a PNG text): letters, digits,
// "/", "." and "_" stay, every other byte becomes "%" and two hex digits.
std::string EncodeFolder(std::string_view folder) {
    std::string encoded;
    for (const unsigned char byte : folder) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '.' ||
                           byte == '_';
        if (plain) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += "0123456789ABCDEF"[byte >> 4];
            encoded += "0123456789ABCDEF"[byte & 15];
        }
    }
    return encoded;
}

std::optional<std::string> DecodeFolder(std::string_view encoded) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string folder;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            folder += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = digit(encoded[i + 1]);
        const int low = digit(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        folder += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return folder;
}

// The marks in a PNG: tEXt chunks, keyword and text.
std::string PngText(std::string_view keyword, std::string_view text) {
    return "tEXt" + std::string(keyword) + '\0' + std::string(text);
}

std::string PngMark(const std::string& key) {
    return PngText(kKeyName, key);
}

// A PNG with the key's and the root folder's text chunks put right after
// its header chunk; empty when the bytes are no PNG.
std::string StampPng(std::string_view png, const std::string& key, const std::string& folder) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4; // signature, IHDR chunk
    if (png.size() < kHeaderEnd || png.substr(0, 8) != kSignature || png.substr(12, 4) != "IHDR")
        return {};
    std::string stamped(png.substr(0, kHeaderEnd));
    AppendPngChunk(stamped, PngMark(key));
    AppendPngChunk(stamped, PngText(kFolderName, folder));
    stamped += png.substr(kHeaderEnd);
    return stamped;
}

// The line break on both sides makes the key match only as a whole line, so a longer value that
// starts with the same digits does not count.
std::string TextMark(const std::string& key) {
    return "\n" + std::string(kKeyName) + "=" + key + "\n";
}

// The key's mark followed by the root folder's line.
std::string TextMarks(const std::string& key, const std::string& folder) {
    return TextMark(key) + std::string(kFolderName) + "=" + folder + "\n";
}

bool IsMarkByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' || c == '_' ||
           c == '%';
}

// The value of a mark: in a text file the line "name=value", in a PNG the
// text of the chunk with that keyword; nullopt when there is none.
std::optional<std::string> MarkValue(std::string_view content, std::string_view name) {
    const std::string line = "\n" + std::string(name) + "=";
    if (const std::size_t at = content.find(line); at != std::string_view::npos) {
        std::size_t end = at + line.size();
        while (end < content.size() && IsMarkByte(content[end]))
            ++end;
        return std::string(content.substr(at + line.size(), end - at - line.size()));
    }
    const std::string chunk = PngText(name, "");
    const std::size_t at = content.find(chunk);
    if (at == std::string_view::npos || at < 4)
        return std::nullopt;
    std::uint32_t length = 0;
    for (std::size_t i = at - 4; i < at; ++i)
        length = (length << 8) | static_cast<unsigned char>(content[i]);
    const std::size_t textLength = length - (chunk.size() - 4);
    if (length < chunk.size() - 4 || at + chunk.size() + textLength > content.size())
        return std::nullopt;
    return std::string(content.substr(at + chunk.size(), textLength));
}

bool CarriesKey(std::string_view content, const std::string& key) {
    return content.find(TextMark(key)) != std::string_view::npos ||
           content.find(PngMark(key)) != std::string_view::npos;
}

// Gives nothing when the file cannot be opened; an empty file gives an empty string. Links are
// followed here, unlike in ReadAt.
std::optional<std::string> ReadHostFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MirrorTurnedOff() {
    const auto setting = ReadHostFile(RootDirectory() / "desktop_menu");
    if (!setting)
        return false;
    const std::string_view text = *setting;
    // Only the exact first line "off" turns the mirror off: "off" followed by CR LF does, "OFF" or
    // "off " does not.
    return text.substr(0, text.find_first_of("\r\n")) == "off";
}

// The root as the file system knows it, so that every spelling of one root
// gives one key.
std::string CanonicalRoot() {
    std::error_code error;
    fs::path root = fs::weakly_canonical(RootDirectory(), error);
    if (error)
        root = RootDirectory();
    return root.string();
}

std::string KeyOfRoot(std::string_view canonicalRoot) {
    return Hex(Fnv1a(canonicalRoot), 16);
}

struct MenuItem {
    std::string group; // Windows names
    std::string item;
    ShellLink link;
    // Points into Mirror's stamped_ map, whose elements stay at their address when the map grows.
    const std::string* icon = nullptr; // stamped PNG; null: none
};

struct MenuGroup {
    std::string name;
    std::string id;    // escaped
    std::string stamp; // the folder as it was read
    // The names of its items' entries and icons, which its ".items" file
    // lists so that a later reconcile of the group alone finds those that
    // are no longer wanted without listing every folder.
    std::vector<std::string> files;
};

// The group folder's device, inode and change time, or "unsettled" while it
// changed so recently that a later change could still keep the same time:
// a stamp that matches the folder proves its items are as they were read.
std::string FolderStamp(const fs::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return std::string(kUnsettled);
    const auto changed = std::chrono::seconds(status.st_mtim.tv_sec) +
                         std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (!IsSettledStamp(now - changed))
        return std::string(kUnsettled);
    return std::to_string(status.st_dev) + "." + std::to_string(status.st_ino) + "." +
           std::to_string(std::chrono::nanoseconds(changed).count());
}

// One file the mirror wants, told by what it is made from.
struct Wanted {
    enum class Kind { Entry, ItemIcon, Directory, Menu, GroupIcon, Items } kind;
    // An index and not a pointer, because both vectors may reallocate while collecting goes on.
    std::size_t index; // into the items or the groups
};

class Mirror {
  public:
    Mirror(const DesktopMenuFolders& folders, const DesktopMenuIcons& icons, DesktopMenuScope scope)
        : folders_(folders), icons_(icons), scope_(scope), key_(DesktopMenuKey()),
          prefix_(DesktopMenuPrefix()), folder_(EncodeFolder(CanonicalRoot())) {
        const auto progman = ToHostPath(RequireWindowsDirectory() + "\\PROGMAN.EXE");
        progman_ = progman ? progman->string() : std::string();
        root_ = RootDirectory().string();
    }

    DesktopMenuResult Run() {
        const UniqueFd turn = TakeTurn();
        if (!turn)
            return std::move(result_);
        const bool off = MirrorTurnedOff();
        switch (scope_) {
        case DesktopMenuScope::Everything:
            break;
        case DesktopMenuScope::ChangedGroups:
            // Turned off, everything of the root goes.
            if (!off)
                only_ = ChangedGroupIds();
            break;
        }
        if (!off)
            CollectGroups();
        // The ".directory" files last: a run cut short leaves the stamps of
        // the groups it did not finish as they were, so the next run takes
        // those groups again.
        const std::array<std::pair<const fs::path*, std::string_view>, kPlaces> places = {
            std::pair{&folders_.applications, std::string_view(".desktop")},
            std::pair{&folders_.icons, std::string_view(".png")},
            std::pair{&folders_.menus, std::string_view(".menu")},
            std::pair{&folders_.directories, std::string_view(".items")},
            std::pair{&folders_.directories, std::string_view(".directory")}};
        for (std::size_t place = 0; place < places.size(); ++place)
            Reconcile(*places[place].first, places[place].second, wanted_[place]);
        if (result_.written + result_.removed > 0)
            NudgeMenus();
        RemoveEmptyMimeCache();
        return std::move(result_);
    }

  private:
    // Waits until no other reconcile runs, in this process or another; the
    // lock holds while the descriptor is open.
    UniqueFd TakeTurn() {
        std::error_code error;
        fs::create_directories(folders_.applications, error);
        UniqueFd folder(::open(folders_.applications.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        int locked = -1;
        while (folder && (locked = ::flock(folder.get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (!folder || locked != 0) {
            result_.failures.push_back("Cannot lock folder " + folders_.applications.string());
            return {};
        }
        return folder;
    }

    // The group an id names: our prefix, then the escaped group name, which
    // holds neither "-" nor ".".
    std::string GroupIdOf(std::string_view name) const {
        return std::string(name.substr(0, name.find_first_of("-.", prefix_.size())));
    }

    // The groups whose folder differs from what their ".directory" file
    // records, new ones and those whose folder has gone; notes the files
    // that their ".items" files list, and whether another root has gone.
    std::set<std::string> ChangedGroupIds() {
        std::set<std::string> changed;
        const UniqueFd directories(
            ::open(folders_.directories.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::set<std::string> gone;
        if (directories) {
            const Names names = ListNames(directories.get(), ".directory");
            for (const std::string& name : names.ours)
                gone.insert(GroupIdOf(name));
            // Another root's files are everywhere: one that has gone is
            // swept from every folder, which takes a listing of each.
            for (const auto& [prefix, others] : names.others)
                listEverything_ = listEverything_ || GoneRootKey(directories.get(), prefix, others);
        }
        const auto programs = ToHostPath(RequireWindowsDirectory() + "\\Start Menu\\Programs");
        std::error_code error;
        if (programs)
            for (const auto& entry : fs::directory_iterator(*programs, error)) {
                if (!entry.is_directory(error))
                    continue;
                const std::string id =
                    prefix_ + EscapeName(Utf8ToAnsi(entry.path().filename().string()));
                gone.erase(id);
                struct stat identity {};
                const auto recorded = directories
                                          ? ReadAt(directories.get(), id + ".directory", identity)
                                          : std::nullopt;
                const auto stamp = recorded && CarriesKey(*recorded, key_)
                                       ? MarkValue(*recorded, kGroupFolderName)
                                       : std::nullopt;
                if (!stamp || *stamp == kUnsettled || *stamp != FolderStamp(entry.path()))
                    changed.insert(id);
            }
        changed.insert(gone.begin(), gone.end());
        for (const std::string& id : changed)
            NoteRecordedFiles(directories.get(), id);
        return changed;
    }

    // The files that a group's reconcile looks at in the folders it does
    // not list: its own and those its ".items" file names.
    void NoteRecordedFiles(int directories, const std::string& id) {
        recorded_.insert(id + ".menu");
        recorded_.insert(id + ".png");
        struct stat identity {};
        const auto items =
            directories >= 0 ? ReadAt(directories, id + ".items", identity) : std::nullopt;
        if (!items || !CarriesKey(*items, key_))
            return;
        const std::string_view text = *items;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string_view name = text.substr(at, end - at);
            if (name.starts_with(id + "-") &&
                (name.ends_with(".desktop") || name.ends_with(".png")))
                recorded_.emplace(name);
            at = end + 1;
        }
    }

    void CollectGroups() {
        const auto programs = ToHostPath(RequireWindowsDirectory() + "\\Start Menu\\Programs");
        std::error_code error;
        if (!programs)
            return;
        std::optional<std::string> groupIcon; // asked for once a group is mirrored
        for (const auto& entry : fs::directory_iterator(*programs, error)) {
            if (!entry.is_directory(error))
                continue;
            MenuGroup group{Utf8ToAnsi(entry.path().filename().string()), {}, {}, {}};
            group.id = prefix_ + EscapeName(group.name);
            if (only_ && !only_->contains(group.id))
                continue;
            // Stamped before its items are read: a change while they are
            // read leaves a stamp that no longer matches.
            group.stamp = FolderStamp(entry.path());
            const std::size_t groupIndex = groups_.size();
            groups_.push_back(group);
            Want(kDirectories, group.id + ".directory", {Wanted::Kind::Directory, groupIndex});
            Want(kItems, group.id + ".items", {Wanted::Kind::Items, groupIndex});
            Want(kMenus, group.id + ".menu", {Wanted::Kind::Menu, groupIndex});
            if (!groupIcon)
                groupIcon = icons_.group ? StampPng(icons_.group(), key_, folder_) : std::string();
            if (!groupIcon->empty()) {
                groupIcon_ = *groupIcon;
                Want(kIcons, group.id + ".png", {Wanted::Kind::GroupIcon, groupIndex});
            }
            CollectItems(entry.path(), groups_.back());
        }
    }

    void CollectItems(const fs::path& folder, MenuGroup& group) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error) ||
                CompareText(entry.path().extension().string(), ".lnk") != 0)
                continue;
            const auto bytes = ReadHostFile(entry.path());
            auto link = bytes ? DecodeShellLink(*bytes) : std::nullopt;
            // A shortcut whose target has gone would only fail to start.
            if (!link || !TargetExists(link->targetPath))
                continue;
            MenuItem item{group.name, Utf8ToAnsi(entry.path().stem().string()), std::move(*link)};
            const std::string id = group.id + "-" + EscapeName(item.item);
            item.icon = Icon(item.link.targetPath);
            const std::size_t index = items_.size();
            items_.push_back(std::move(item));
            Want(kApplications, id + ".desktop", {Wanted::Kind::Entry, index});
            group.files.push_back(id + ".desktop");
            if (items_.back().icon) {
                Want(kIcons, id + ".png", {Wanted::Kind::ItemIcon, index});
                group.files.push_back(id + ".png");
            }
        }
    }

    static bool TargetExists(const std::string& targetPath) {
        const auto host = ToHostPath(targetPath);
        std::error_code error;
        return host && fs::is_regular_file(*host, error);
    }

    // The item's icon, stamped once for all items that share its bytes.
    const std::string* Icon(const std::string& targetPath) {
        if (!icons_.item)
            return nullptr;
        std::string png = icons_.item(targetPath);
        if (png.empty())
            return nullptr;
        auto found = stamped_.find(png);
        if (found == stamped_.end()) {
            std::string stamped = StampPng(png, key_, folder_);
            found = stamped_.emplace(std::move(png), std::move(stamped)).first;
        }
        return found->second.empty() ? nullptr : &found->second;
    }

    void Want(std::size_t place, std::string name, Wanted wanted) {
        // The first use of a name stays; a later item with the same id is ignored.
        wanted_[place].emplace(std::move(name), wanted);
    }

    std::string Content(const Wanted& wanted) const {
        switch (wanted.kind) {
        case Wanted::Kind::Entry:
            return EntryFile(items_[wanted.index]);
        case Wanted::Kind::ItemIcon:
            return *items_[wanted.index].icon;
        case Wanted::Kind::Directory:
            return DirectoryFile(groups_[wanted.index]);
        case Wanted::Kind::Menu:
            return MenuFile(groups_[wanted.index]);
        case Wanted::Kind::GroupIcon:
            return groupIcon_;
        case Wanted::Kind::Items:
            return ItemsFile(groups_[wanted.index]);
        }
        return {};
    }

    std::string EntryFile(const MenuItem& item) const {
        const std::string id = prefix_ + EscapeName(item.group) + "-" + EscapeName(item.item);
        const std::string exec = QuoteExecArgument(progman_) + " --root " +
                                 QuoteExecArgument(root_) + " --start-item -- " +
                                 QuoteExecArgument(AnsiToUtf8(item.group)) + " " +
                                 QuoteExecArgument(AnsiToUtf8(item.item));
        const std::string& description = item.link.description;
        const std::string comment =
            !description.empty() && description != item.item ? description : item.link.targetPath;
        std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" +
                           EscapeValue(AnsiToUtf8(item.item)) +
                           "\nComment=" + EscapeValue(AnsiToUtf8(comment)) + "\n";
        if (item.icon)
            text += "Icon=" + id + "\n";
        text += "TryExec=" + EscapeValue(progman_) + "\nExec=" + EscapeValue(exec) +
                "\nTerminal=false\nCategories=" + Category(item.group) + ";" +
                TextMarks(key_, folder_);
        return text;
    }

    std::string DirectoryFile(const MenuGroup& group) const {
        std::string text = "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" +
                           EscapeValue(AnsiToUtf8(group.name)) + "\n";
        if (!groupIcon_.empty())
            text += "Icon=" + group.id + "\n";
        return text + std::string(kGroupFolderName) + "=" + group.stamp + TextMarks(key_, folder_);
    }

    std::string ItemsFile(const MenuGroup& group) const {
        std::string text = "[Menu Files]" + TextMarks(key_, folder_);
        for (const std::string& name : group.files)
            text += name + "\n";
        return text;
    }

    std::string MenuFile(const MenuGroup& group) const {
        return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n<!--" +
               TextMarks(key_, folder_) +
               "-->\n<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
               XmlText(group.id) + "</Name>\n    <Directory>" + XmlText(group.id) +
               ".directory</Directory>\n    <Include>\n      <Category>" +
               XmlText(Category(group.name)) + "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    }

    // The category that puts an entry into its group's submenu.
    std::string Category(const std::string& group) const {
        // Used for both the entry and the menu, which must match exactly. Escaping also keeps ";"
        // out, which would split the Categories list.
        return "X-" + prefix_ + EscapeName(group);
    }

    // Brings one folder to its wanted files: reads ours by name, rewrites
    // what differs, removes what is not wanted, then adds what is missing.
    void Reconcile(const fs::path& folder, std::string_view extension,
                   std::unordered_map<std::string, Wanted>& wanted) {
        UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory && !wanted.empty()) {
            std::error_code error;
            fs::create_directories(folder, error);
            directory.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!directory) {
                result_.failures.push_back("Cannot create folder " + folder.string());
                return;
            }
        }
        if (!directory)
            return;
        const Names names = NamesToLookAt(directory.get(), folder, extension, wanted);
        SweepGoneRoots(directory.get(), folder, names.others);
        for (const std::string& name : names.ours) {
            if (only_ && !only_->contains(GroupIdOf(name)))
                continue;
            const auto found = wanted.find(name);
            struct stat identity {};
            const auto existing = ReadAt(directory.get(), name, identity);
            if (!existing) {
                if (found == wanted.end())
                    continue; // gone by itself, or not a plain file: not ours
                result_.failures.push_back((folder / name).string() + " is not a plain file");
                wanted.erase(found);
                continue;
            }
            if (!CarriesKey(*existing, key_)) {
                if (found != wanted.end()) {
                    result_.failures.push_back((folder / name).string() +
                                               " belongs to someone else");
                    wanted.erase(found);
                }
                continue;
            }
            if (found == wanted.end()) {
                RemoveAt(directory.get(), folder, name, identity);
                continue;
            }
            if (std::string content = Content(found->second); content != *existing)
                WriteAt(directory.get(), folder, name, content);
            wanted.erase(found);
        }
        for (const auto& [name, file] : wanted)
            WriteAt(directory.get(), folder, name, Content(file));
    }

    struct Names {
        std::vector<std::string> ours;
        // Other roots' names, by their prefix.
        std::unordered_map<std::string, std::vector<std::string>> others;
    };

    // Every name of ours and of other roots in the folder, or, reconciling
    // only some groups, just the names those groups want or had, of files
    // that are there: the folders of entries and icons can hold hundreds
    // of thousands of other names. The folder of ".directory" and ".items"
    // files, one of each a group, is always listed.
    Names NamesToLookAt(int directory, const fs::path& folder, std::string_view extension,
                        const std::unordered_map<std::string, Wanted>& wanted) const {
        if (!only_ || listEverything_ || &folder == &folders_.directories)
            return ListNames(directory, extension);
        std::set<std::string> names;
        for (const auto& [name, file] : wanted)
            names.insert(name);
        for (const std::string& name : recorded_)
            if (name.ends_with(extension))
                names.insert(name);
        Names there;
        for (const std::string& name : names) {
            struct stat status {};
            if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
                there.ours.push_back(name);
        }
        return there;
    }

    Names ListNames(int directory, std::string_view extension) const {
        Names names;
        const int listing = ::dup(directory);
        DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                ::close(listing);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (!name.ends_with(extension) || !name.starts_with(kOurNames))
                continue;
            if (name.starts_with(prefix_))
                names.ours.emplace_back(name);
            else if (name.size() > prefix_.size() && name[prefix_.size() - 1] == '-')
                names.others[std::string(name.substr(0, prefix_.size()))].emplace_back(name);
        }
        ::closedir(dir);
        return names;
    }

    // The key of the root that a prefix of another root's names stands for,
    // when that root's folder has gone; nullopt while it is there, or when
    // no file tells which it is. Each file names its root's folder, and the
    // key is that folder's hash, so no file can speak for another root.
    std::optional<std::string> GoneRootKey(int directory, const std::string& prefix,
                                           const std::vector<std::string>& names) {
        const auto known = otherRoots_.find(prefix);
        if (known != otherRoots_.end())
            return known->second;
        for (const std::string& name : names) {
            struct stat identity {};
            const auto content = ReadAt(directory, name, identity);
            const auto key = content ? MarkValue(*content, kKeyName) : std::nullopt;
            const auto encoded = content ? MarkValue(*content, kFolderName) : std::nullopt;
            const auto folder = encoded ? DecodeFolder(*encoded) : std::nullopt;
            if (!key || !folder || KeyOfRoot(*folder) != *key ||
                prefix != std::string(kOurNames) + key->substr(0, 8) + "-")
                continue;
            struct stat root {};
            const bool gone = ::stat(folder->c_str(), &root) != 0 && errno == ENOENT;
            return otherRoots_[prefix] = gone ? key : std::nullopt;
        }
        return std::nullopt;
    }

    // Removes the files of roots whose folder has gone (a root deleted by
    // hand): no Program Manager of theirs will ever take them away.
    void SweepGoneRoots(int directory, const fs::path& folder,
                        const std::unordered_map<std::string, std::vector<std::string>>& others) {
        for (const auto& [prefix, names] : others) {
            const auto key = GoneRootKey(directory, prefix, names);
            if (!key)
                continue;
            for (const std::string& name : names) {
                struct stat identity {};
                const auto content = ReadAt(directory, name, identity);
                if (content && CarriesKey(*content, *key))
                    RemoveAt(directory, folder, name, identity);
            }
        }
    }

    // The bytes of a plain file in the folder, never through a link.
    static std::optional<std::string> ReadAt(int directory, const std::string& name,
                                             struct stat& identity) {
        UniqueFd file(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // Type and identity are taken from the open descriptor, so they describe the very file
        // whose bytes are read; RemoveAt relies on that.
        if (!file || ::fstat(file.get(), &identity) != 0 || !S_ISREG(identity.st_mode))
            return std::nullopt;
        std::string content;
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // A failed read gives nothing, not the part read so far, which might lack the key or
            // look like changed contents.
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                return content;
            content.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Removes the file that was read, and not one put in its place since.
    void RemoveAt(int directory, const fs::path& folder, const std::string& name,
                  const struct stat& identity) {
        struct stat now {};
        if (::fstatat(directory, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        // Device and inode together identify a file; a replacement under the same name has a
        // different pair while the old file exists.
        if (now.st_dev != identity.st_dev || now.st_ino != identity.st_ino) {
            result_.failures.push_back((folder / name).string() + " changed while it was read");
            return;
        }
        // A file that vanished just before this call counts as removed, since the outcome is the
        // same.
        if (::unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT) {
            result_.failures.push_back("Cannot delete file " + (folder / name).string());
            return;
        }
        ++result_.removed;
    }

    // Writes a file whole under a name of its own, then renames it into
    // place, so a desktop never reads half an entry.
    void WriteAt(int directory, const fs::path& folder, const std::string& name,
                 const std::string& content) {
        // The process id keeps two running mirrors from writing to the same temporary file. It
        // lies in the target folder because a rename is atomic only within one file system.
        const std::string temporary = ".vantorel-" + std::to_string(::getpid()) + "-" + name;
        bool written = false;
        {
            UniqueFd file(::openat(directory, temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
            std::size_t done = 0;
            // A write may take only part of the data, so the loop goes on from where it stopped.
            // The block around it closes the file before the rename.
            while (file && done < content.size()) {
                const ssize_t put =
                    ::write(file.get(), content.data() + done, content.size() - done);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break;
                done += static_cast<std::size_t>(put);
            }
            written = file && done == content.size();
        }
        // On failure the old file under the final name is untouched and only the temporary one is
        // deleted.
        if (!written || ::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) {
            ::unlinkat(directory, temporary.c_str(), 0);
            result_.failures.push_back("Cannot create file " + (folder / name).string());
            return;
        }
        ++result_.written;
    }

    // Menus notice new entries by the folder's change time. The entries
    // declare no file types, so the MIME cache (update-desktop-database)
    // has nothing to gain from them and is left alone.
    void NudgeMenus() const { ::utimensat(AT_FDCWD, folders_.applications.c_str(), nullptr, 0); }

    // A MIME cache that maps no type at all, which that tool leaves behind
    // for entries such as ours, helps no one and goes.
    void RemoveEmptyMimeCache() const {
        const UniqueFd directory(
            ::open(folders_.applications.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat identity {};
        const auto cache = directory ? ReadAt(directory.get(), kMimeCache, identity) : std::nullopt;
        if (cache && *cache == kEmptyMimeCache)
            ::unlinkat(directory.get(), kMimeCache, 0);
    }

    static constexpr const char* kMimeCache = "mimeinfo.cache";
    static constexpr std::string_view kEmptyMimeCache = "[MIME Cache]\n";

    static constexpr std::size_t kApplications = 0;
    static constexpr std::size_t kIcons = 1;
    static constexpr std::size_t kMenus = 2;
    static constexpr std::size_t kItems = 3;
    static constexpr std::size_t kDirectories = 4;
    static constexpr std::size_t kPlaces = 5;

    const DesktopMenuFolders& folders_;
    const DesktopMenuIcons& icons_;
    const DesktopMenuScope scope_;
    // The ids of the groups to bring in step; none: all.
    std::optional<std::set<std::string>> only_;
    const std::string key_;
    const std::string prefix_;
    const std::string folder_; // the root's folder, encoded
    std::string progman_;
    std::string root_;
    std::vector<MenuGroup> groups_;
    std::vector<MenuItem> items_;
    std::string groupIcon_;
    std::unordered_map<std::string, std::string> stamped_; // icon bytes to stamped bytes
    std::array<std::unordered_map<std::string, Wanted>, kPlaces> wanted_;
    // Reconciling some groups: the names their ".items" files list, and
    // whether every folder is listed all the same, to sweep a gone root.
    std::set<std::string> recorded_;
    bool listEverything_ = false;
    // Other roots looked at: the key of one whose folder has gone.
    std::unordered_map<std::string, std::optional<std::string>> otherRoots_;
    DesktopMenuResult result_;
};

} // namespace

std::optional<DesktopMenuFolders> GetDesktopMenuFolders() {
    const auto data = BaseDirectory("XDG_DATA_HOME", ".local/share");
    const auto config = BaseDirectory("XDG_CONFIG_HOME", ".config");
    if (!data || !config)
        return std::nullopt;
    // hicolor is the theme that icon lookup falls back to, so the icons are found under any theme.
    // Menu files in applications-merged are merged into the desktop's own menu.
    return DesktopMenuFolders{*data / "applications", *data / "desktop-directories",
                              *config / "menus" / "applications-merged",
                              *data / "icons" / "hicolor" / "32x32" / "apps"};
}

std::string DesktopMenuKey() {
    return KeyOfRoot(CanonicalRoot());
}

std::string DesktopMenuPrefix() {
    // The first 8 of the key's 16 digits keep names short: "vantorel-", the digits and "-" are 18
    // characters.
    return "vantorel-" + DesktopMenuKey().substr(0, 8) + "-";
}

DesktopMenuResult ReconcileDesktopMenu(const DesktopMenuIcons& icons, DesktopMenuScope scope) {
    const auto folders = GetDesktopMenuFolders();
    if (!folders)
        return {0, 0, {"No folder for the desktop's menu: neither XDG_DATA_HOME nor HOME is set"}};
    return Mirror(*folders, icons, scope).Run();
}

// The quotes are always put, so an empty argument or one with blanks stays one argument. A percent
// sign is doubled because a single one starts a field code in an Exec line: 50% $x becomes "50%%
// \$x".
std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

} // namespace win
