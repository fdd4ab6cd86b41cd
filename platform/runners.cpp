/*
 * Finds the host program that runs a given kind of program. FindRunner makes sure the runners file
 * exists, has EngineName look up the kind, and then finds the engine in PATH or by its path,
 * accepting it only if IsRunnable does.
 */
#include "platform/runners.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/root_files.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

constexpr const char* kRunnersFile = "runners";

// The engine named for a kind; a later line wins, as in the drives file.
std::string EngineName(const fs::path& root, std::string_view kind) {
    std::ifstream in(root / kRunnersFile, std::ios::binary);
    std::string engine;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        // The value is taken even when empty, so a later "DOS=" line leaves the kind without an
        // engine.
        if (equals != std::string::npos && CompareText(line.substr(0, equals), kind) == 0)
            engine = line.substr(equals + 1);
    }
    return engine;
}

bool IsRunnable(const fs::path& file) {
    std::error_code error;
    // Folders usually have execute permission too, hence the test for a regular file.
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<fs::path> SearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Empty PATH entries, which by custom mean the current folder, are skipped.
        if (!folder.empty() && IsRunnable(fs::path(folder) / name))
            return fs::path(folder) / name;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindRunner(std::string_view kind) {
    const fs::path root = RootDirectory();
    WriteDefaultFile(root / kRunnersFile, "DOS=dosbox\r\nWINDOWS=wine\r\n");
    const std::string engine = EngineName(root, kind);
    if (engine.empty())
        return std::nullopt;
    // "dosbox" is searched in PATH, "engines/dosbox" is taken from the root, and "/usr/bin/dosbox"
    // is used as it stands.
    if (engine.find('/') == std::string::npos)
        return SearchPath(engine);
    const fs::path file = root / engine; // an absolute path replaces root
    if (!IsRunnable(file))
        return std::nullopt;
    return file;
}

} // namespace win
