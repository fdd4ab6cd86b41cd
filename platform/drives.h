#pragma once
// Drives and paths: the Windows drive system laid over the host's files.
//
// The root is $VANTOREL_ROOT, or $XDG_DATA_HOME/vantorel (by default
// ~/.local/share/vantorel). Its file `drives` maps drive letters to host
// directories, one "X=host-path" line each; a relative host path is taken
// from the root. A drive may instead be a set of disc images (disc_images.h),
// one "X:image=image-path" line per disc in the set's order; the disc in the
// drive at start is the first, or the one whose line is "X:image*=...". No
// folder line can be read as an image line, since a folder line's second
// character is '='. A drive's last folder line, or its image lines after
// it, decide what the drive is. A new root gets C=drive_c and Z=/ and the Windows folders
// under drive_c. The Windows directory is C:\WINDOWS.
//
// Windows paths are Windows-1252 bytes; host paths are UTF-8. Every call
// here follows the environment, so a test may point VANTOREL_ROOT at a new
// directory at any time; the root is worked out again only when the
// variables change, and the drives file is read again only when it changes.

#include "platform/disc_images.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The root directory, created with its defaults on first use.
std::filesystem::path RootDirectory();

struct Drive {
    char letter;                // upper case, 'A'..'Z'
    std::filesystem::path host; // absolute host directory
    // For an image drive, its images; host is then the read-only unpacked
    // copy of the disc in the drive (disc_copies.h).
    std::optional<DiscSet> discs;
};

// The drives of the `drives` file, ordered by letter.
std::vector<Drive> GetDrives();

// The drive of a letter, given in either case; nullopt when it is not mapped.
std::optional<Drive> FindDrive(char letter);

// The host path that a Windows path names: X:\a\b, X:a (from drive X's
// current directory), \a\b (from the current drive's root), a\b (from the
// current directory); '/' also separates; "." and ".." are resolved on the
// text and never climb above a drive root. Each component is found without
// regard to case, its exact spelling first; a component that does not exist
// keeps its spelling. Fails (nullopt) on a drive that is not mapped, a UNC
// path, or a name holding a character that Windows forbids.
std::optional<std::filesystem::path> ToHostPath(std::string_view windowsPath);

// The Windows path of a host path: the drive whose host directory is the
// longest prefix, Z: (or whichever drive maps "/") for everything else.
// Fails (nullopt) when a name below the drive holds a character that Windows
// forbids, or one that Windows-1252 cannot hold.
std::optional<std::string> ToWindowsPath(const std::filesystem::path& hostPath);

// The Windows path of a folder typed in a shell (UTF-8): a Windows path when
// the text starts with a drive letter and a colon, otherwise a host path
// taken from the current directory. Fails (nullopt) as ToWindowsPath does.
std::optional<std::string> TypedFolderToWindows(const std::string& typed);

// The full Windows path that a path names (GetFullPathNameA), with "." and
// ".." resolved and the spelling as given; a root keeps its backslash.
std::optional<std::string> GetFullPathNameA(std::string_view windowsPath);

// The current directory. Fails (nullopt) when it does not fit, with its
// terminating NUL, into a buffer of bufferSize bytes, as Windows reports a
// buffer that is too small. A root keeps its backslash (C:\).
std::optional<std::string> GetCurrentDirectoryA(std::size_t bufferSize);

// Makes a directory current: the process's working directory moves there,
// and the drive it is on becomes the current drive. The drive that was
// current keeps its own current directory, as every drive does on Windows.
bool SetCurrentDirectoryA(std::string_view windowsPath);

// The current directory of one drive (its root until a directory on it has
// been made current), as a full Windows path.
std::string GetDriveCurrentDirectory(char driveLetter);

// The Windows directory, or nullopt when it does not fit a buffer of
// bufferSize bytes. No trailing backslash.
std::optional<std::string> GetWindowsDirectoryA(std::size_t bufferSize);

// The current directory or the Windows directory for a program that uses
// the design's buffer sizes (255 and 144 bytes); raises a Failure with a
// clear message when the path is too long, instead of cutting it.
std::string RequireCurrentDirectory(std::size_t bufferSize = 255);
std::string RequireWindowsDirectory(std::size_t bufferSize = 144);

} // namespace win
