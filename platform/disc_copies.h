#pragma once
// Unpacked copies of disc images: the host folder of an image drive for
// everything that is not DOSBox (Windows programs through Wine, the suite's
// own programs through the file calls). A copy is <root>/discs/<key>, the
// key being the image's identity (ImageKey), so it is reused while the
// image is unchanged and made again when it changes. It is unpacked into a
// hidden folder beside it and renamed into place when whole, so a copy that
// is in use is never half made; a half-made one that a killed process left
// is removed by the next unpacking. Its root holds ".windows-label", the
// disc's label, for Wine; the suite's listings pass over hidden names.
//
// The copy is a write-protected disc: the file calls refuse every write
// into it, whatever the permission bits say, and its files carry the
// read-only attribute.

#include <filesystem>
#include <optional>
#include <string>

namespace win {

// The copy of an image, unpacked first when there is none for its key;
// nullopt with failure (naming the image) when the image cannot be read or
// unpacked.
std::optional<std::filesystem::path> DiscCopyFolder(const std::filesystem::path& root,
                                                    const std::filesystem::path& image,
                                                    std::string& failure);

namespace detail {

// Whether a host folder (an existing one) is inside a disc copy of the
// current root, which no file call writes into.
bool IsWriteProtectedFolder(const std::filesystem::path& folder);
// The same for a folder held open.
bool IsWriteProtectedFolderFd(int folder);

} // namespace detail
} // namespace win
