#include "tests/support/temp_root.h"

#include "platform/desktop_menu.h"
#include "platform/drives.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The user's own menu folders, as the environment gave them before any test
// changed it.
const std::optional<win::DesktopMenuFolders> kUsersMenuFolders = win::GetDesktopMenuFolders();

fs::path MenuHome(const fs::path& root) {
    return root.string() + "-home";
}

fs::path TemporaryDirectory(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

// Stops the run before anything could write the user's real menu.
void RequireTemporaryMenuFolders() {
    const auto folders = win::GetDesktopMenuFolders();
    if (!folders || !kUsersMenuFolders)
        return;
    const std::pair<fs::path, fs::path> pairs[] = {
        {folders->applications, kUsersMenuFolders->applications},
        {folders->directories, kUsersMenuFolders->directories},
        {folders->menus, kUsersMenuFolders->menus},
        {folders->icons, kUsersMenuFolders->icons}};
    for (const auto& [test, users] : pairs) {
        if (test.lexically_normal() == users.lexically_normal())
            throw std::runtime_error("the test would write the user's real menu in " +
                                     users.string());
    }
}

} // namespace

TempRoot::TempRoot() : previousDirectory_(fs::current_path()) {
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "VANTOREL_ROOT"}) {
        const char* value = std::getenv(name);
        previousEnvironment_.emplace_back(name,
                                          value ? std::optional<std::string>(value) : std::nullopt);
    }
    path_ = TemporaryDirectory("vantorel-test-XXXXXX");
    // The desktop's menu folders of the test: beside the root, under a name
    // made from the root's, so that listing the root never shows them.
    const fs::path home = MenuHome(path_);
    if (!fs::create_directory(home) || fs::is_symlink(home))
        throw std::runtime_error("cannot make the test's menu folders in " + home.string());
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    // The runtime folder (the DDE sockets') is the user's alone.
    fs::create_directory(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    RequireTemporaryMenuFolders();
    setenv("VANTOREL_ROOT", path_.c_str(), 1);
    win::RootDirectory(); // lay out the new root
    fs::current_path(path_);
}

TempRoot::~TempRoot() {
    std::error_code ignored;
    fs::current_path(previousDirectory_, ignored);
    // Files a test made read-only stay removable: root or not, remove_all
    // only needs the folders' permissions.
    fs::remove_all(path_, ignored);
    fs::remove_all(MenuHome(path_), ignored);
    for (const auto& [name, value] : previousEnvironment_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void TempRoot::mapDrive(char letter, const fs::path& host) const {
    std::ofstream drives(path_ / "drives", std::ios::binary | std::ios::app);
    drives << letter << '=' << host.string() << "\r\n";
}

void TempRoot::writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempRoot::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
