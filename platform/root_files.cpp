/*
 * Puts default files and symbolic links in place by making them under another name and renaming
 * them, so other processes see the old state or the finished one.
 */
#include "platform/root_files.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {

void WriteDefaultFile(const fs::path& file, std::string_view content) {
    std::error_code error;
    if (fs::exists(file, error))
        return;
    fs::create_directories(file.parent_path(), error);
    // In the same folder, so that the rename stays within one file system, and with the process
    // ID, so that two programs starting together do not share it.
    const fs::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush())
            return;
    }
    fs::rename(temporary, file, error);
    if (error)
        fs::remove(temporary, error);
}

void ReplaceLink(const fs::path& link, const fs::path& target) {
    std::error_code error;
    if (fs::is_symlink(link, error) && fs::read_symlink(link, error) == target)
        return;
    const fs::path fresh = link.string() + ".new";
    // A leftover from an interrupted run would make create_symlink fail.
    fs::remove(fresh, error);
    fs::create_symlink(target, fresh, error);
    if (!error)
        fs::rename(fresh, link, error);
}

} // namespace win
