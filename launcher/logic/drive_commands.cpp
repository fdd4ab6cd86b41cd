/*
 * Maps a drive letter to a folder or a set of disc images, or unmaps it, by rewriting that
 * letter's lines in the drives file. The letter is checked first, without the lock; the rest runs
 * inside Writing, so it takes the same lock as the commands that change the catalogue. For a
 * mapping, RequestedLines checks every path and builds the lines before Rewrite touches the file,
 * so a refused request changes nothing. Each refusal puts its reason on the error stream and ends
 * in kCommandRefused.
 */
#include "launcher/logic/drive_commands.h"

#include "launcher/logic/catalogue_commands.h"
#include "platform/disc_copies.h"
#include "platform/drives.h"
#include "platform/drives_file.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The letter a command names, upper case; nullopt (with the reason said)
// for anything but one letter, with or without its colon, or for C:.
std::optional<char> ChangeableLetter(const std::string& text, std::ostream& err) {
    const bool letter = (text.size() == 1 || (text.size() == 2 && text[1] == ':')) &&
                        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    if (!letter) {
        err << "\"" << text << "\" is not a drive letter (A to Z).\n";
        return std::nullopt;
    }
    // Clearing bit 0x20 makes an ASCII letter upper case ('d', 0x64, becomes 'D', 0x44); this
    // holds only because the check above let nothing but letters through.
    const char upper = static_cast<char>(text[0] & ~0x20);
    if (upper == 'C') {
        err << "C: is the Windows drive; it cannot be mapped or unmapped.\n";
        return std::nullopt;
    }
    return upper;
}

// The drives file's lines for the request; nullopt when it is refused, with
// the reason said.
std::optional<std::string> RequestedLines(char letter, const MapDriveRequest& request,
                                          std::ostream& err) {
    std::vector<fs::path> paths;
    // Made absolute so that the lines do not depend on the directory the command was run in. The
    // "." and ".." parts are resolved in the text alone, without following links.
    for (const std::string& path : request.paths)
        paths.push_back(fs::absolute(path).lexically_normal());
    std::error_code error;
    // Only a path given alone can be a folder; several paths are all opened as disc images. With
    // the error argument, a path that cannot be examined counts as no folder instead of throwing,
    // and is then tried as an image.
    if (paths.size() == 1 && fs::is_directory(paths.front(), error)) {
        auto lines = win::FolderDriveLines(letter, paths.front());
        if (!lines)
            err << "The folder " << paths.front().string() << " has a line break in its path.\n";
        return lines;
    }
    // Checked before the number is turned into an index below: with three images, 3 becomes index
    // 2, while 0 or 4 is refused.
    if (request.inDrive < 1 || request.inDrive > paths.size()) {
        err << "--disc-in-drive must be a number from 1 to " << paths.size() << ".\n";
        return std::nullopt;
    }
    // The CD kind is only a starting value. The first image sets the real one, and the comparison
    // in the loop is skipped while the set is still empty.
    win::DiscSet discs{{}, request.inDrive - 1, win::DiscKind::Cd};
    for (const fs::path& path : paths) {
        std::string failure;
        const auto disc = win::OpenedDisc::Open(path, failure);
        if (!disc) {
            err << failure << ".\n";
            return std::nullopt;
        }
        if (!discs.images.empty() && disc->kind() != discs.kind) {
            err << "The disc image " << path.string()
                << " is not of the set's kind: a drive holds CD images or floppy images, not "
                   "both.\n";
            return std::nullopt;
        }
        discs.kind = disc->kind();
        discs.images.push_back(path);
    }
    // Unpacked before the file changes, so that a disc that cannot be
    // unpacked (a full disk, say) leaves the file as it was.
    std::string failure;
    if (!win::DiscCopyFolder(win::RootDirectory(), discs.images[discs.inDrive], failure)) {
        err << failure << ".\n";
        return std::nullopt;
    }
    auto lines = win::ImageDriveLines(letter, discs);
    if (!lines)
        err << "A disc image's path has a line break in it.\n";
    return lines;
}

int Rewrite(char letter, const std::string& lines, std::ostream& err) {
    std::string failure;
    if (!win::RewriteDriveLines(letter, lines, failure)) {
        err << failure << ".\n";
        return kCommandRefused;
    }
    return kCommandDone;
}

} // namespace

int MapDrive(const MapDriveRequest& request, std::ostream& out, std::ostream& err) {
    const auto letter = ChangeableLetter(request.letter, err);
    if (!letter)
        return kCommandRefused;
    return Writing(err, [&] {
        const auto lines = RequestedLines(*letter, request, err);
        if (!lines)
            return kCommandRefused;
        const int status = Rewrite(*letter, *lines, err);
        if (status != kCommandDone)
            return status;
        // The drive as the stand-in now sees it: an image is unpacked here.
        const auto drive = win::FindDrive(*letter);
        // When the letter cannot be found again the command reports a refusal, although the lines
        // have already been written and stay in the file.
        if (!drive) {
            err << "Drive " << *letter << ": was written to the drives file but maps nothing.\n";
            return kCommandRefused;
        }
        out << *letter << ": " << drive->host.string() << "\n";
        return kCommandDone;
    });
}

int UnmapDrive(const std::string& text, std::ostream& out, std::ostream& err) {
    const auto letter = ChangeableLetter(text, err);
    if (!letter)
        return kCommandRefused;
    return Writing(err, [&] {
        // Unmapping is the same rewrite as mapping, with no lines given for the letter.
        const int status = Rewrite(*letter, "", err);
        if (status == kCommandDone)
            out << *letter << ": unmapped\n";
        return status;
    });
}
