/*
 * Builds the drives file's lines for one letter and puts them in place of that letter's old ones.
 * The two builders only make text, each line ended by CR LF, or give nullopt when a path holds a
 * line break, which would split its line in two. The rewriter takes such text, keeps the other
 * letters' lines in order and appends the new ones; empty text just unmaps the letter.
 */
#include "platform/drives_file.h"

#include "platform/drives.h"
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace win {
namespace {

char Upper(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool HasLineBreak(const fs::path& path) {
    return path.native().find_first_of("\r\n") != std::string::npos;
}

// Whether a line of the file maps the letter, in either form.
bool MapsLetter(std::string_view line, char letter) {
    return line.size() >= 2 && Upper(line[0]) == letter && (line[1] == '=' || line[1] == ':');
}

} // namespace

std::optional<std::string> FolderDriveLines(char letter, const fs::path& folder) {
    if (HasLineBreak(folder))
        return std::nullopt;
    return std::string{Upper(letter), '='} + folder.string() + "\r\n";
}

std::optional<std::string> ImageDriveLines(char letter, const DiscSet& discs) {
    std::string lines;
    for (std::size_t i = 0; i < discs.images.size(); ++i) {
        if (HasLineBreak(discs.images[i]))
            return std::nullopt;
        // The first image needs no mark, since ParseDrives starts a set with inDrive at 0.
        const bool marked = i == discs.inDrive && i != 0;
        lines += std::string{Upper(letter)} + (marked ? ":image*=" : ":image=") +
                 discs.images[i].string() + "\r\n";
    }
    return lines;
}

bool RewriteDriveLines(char letter, const std::string& lines, std::string& failure) {
    const fs::path file = RootDirectory() / "drives";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        failure = "The drives file " + file.string() + " cannot be read";
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string kept;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = bytes.size();
        // For a last line "Z=/" without a break, stop is 3 and next would be 4, past the end.
        std::size_t next = stop + (bytes.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
        next = std::min(next, bytes.size());
        const std::string_view line(bytes.data() + start, stop - start);
        // Old image lines must go, or ParseDrives would add the new images to their set.
        if (!MapsLetter(line, Upper(letter))) {
            kept.append(line);
            // An unended last line gains CR LF, or the appended text would run on from it.
            kept += stop < bytes.size() ? bytes.substr(stop, next - stop) : std::string("\r\n");
        }
        start = next;
    }
    kept += lines;
    if (!ReplaceHostFile(file, [&](const BytePieces& write) { return write(kept); })) {
        failure =
            "The drives file " + file.string() + " could not be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace win
