#include "tests/support/temp_root.h"

#include "platform/drives.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TempRoot::TempRoot() : previousDirectory_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "vantorel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary root");
    path_ = pattern;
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
    unsetenv("VANTOREL_ROOT");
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
