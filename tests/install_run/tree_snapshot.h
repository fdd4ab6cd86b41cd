#pragma once
// Everything under a host folder as one comparable value: each entry's
// relative path with its kind, permissions and bytes (a link with where it
// points), so that a test can tell whether a run left a tree as it found it.

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <system_error>

inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0)
            continue;
        std::string& described = entries[fs::relative(it->path(), folder).string()];
        described = std::to_string(info.st_mode) + ' ';
        if (S_ISLNK(info.st_mode)) {
            described += "-> " + fs::read_symlink(it->path(), error).string();
        } else if (S_ISREG(info.st_mode)) {
            std::FILE* file = std::fopen(it->path().c_str(), "rb");
            for (int c; file && (c = std::fgetc(file)) != EOF;)
                described += static_cast<char>(c);
            if (file)
                std::fclose(file);
        }
    }
    return entries;
}
