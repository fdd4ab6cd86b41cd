/*
 * Opens CD and floppy images and derives the key that identifies an image's present state.
 * OpenedDisc::Open picks the kind by the file name, opens the file and, for a CUE sheet, goes on
 * to the file of its first track. It then has the ISO or FAT12 reader list the volume from the
 * last byte source, the same one that OpenedDisc::Read uses later, so the offsets in the volume's
 * runs fit. ImageKey builds the same key without reading the volume, and the two must stay in
 * step.
 */
#include "platform/disc_images.h"

#include "platform/cue_sheet.h"
#include "platform/fat12.h"
#include "platform/iso9660.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {
namespace {

// The largest CUE sheet read; real ones are a few kilobytes.
constexpr off_t kLargestCueSheet = 1 << 20;

// Owns its descriptor and reads with pread, which takes the offset as an argument, so reads
// neither use nor move a file position.
class FileBytes final : public VolumeBytes {
  public:
    FileBytes(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool Read(std::uint64_t offset, char* out, std::size_t length) const override {
        // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset
        // 90, a length of 20 exceeds the remaining 10 and is refused.
        if (offset > size_ || length > size_ - offset)
            return false;
        while (length > 0) {
            const ssize_t got = pread(fd_.get(), out, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the file has become shorter than the size given at construction. That
            // fails the whole read; shorter pieces merely go round the loop again.
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

  private:
    UniqueFd fd_;
    std::uint64_t size_;
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The text serves as a folder name, so it holds only numbers, dashes and a dot. Device 5, inode
// 70, 2048 bytes, changed at 9 s and 30 ns give "5-70-2048-9.30".
std::string KeyOf(const struct stat& info) {
    return std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + "-" +
           std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

// A regular file opened for reading, with its status.
UniqueFd OpenFile(const fs::path& path, struct stat& info, std::string& failure) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        failure = errno == ENOENT ? "it is not there" : "it cannot be opened";
        return fd;
    }
    // Asks the open descriptor rather than the path, so the status belongs to the very file that
    // is read later, even if the path is replaced meanwhile.
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = "it is not a file";
        fd.reset();
    }
    return fd;
}

std::optional<std::string> ReadSheet(int fd, const struct stat& info, std::string& failure) {
    // Checked before the text is allocated, since the file's own size decides how much that is.
    if (info.st_size > kLargestCueSheet) {
        failure = "it is not a CUE sheet: it is far too large for one";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    // FileBytes closes the descriptor it is given, so it gets a duplicate and the caller's stays
    // open.
    if (!FileBytes(UniqueFd(dup(fd)), text.size()).Read(0, text.data(), text.size())) {
        failure = "it cannot be read";
        return std::nullopt;
    }
    return text;
}

// The sheet's first track, which must be the data track, and the files it
// names checked to be there.
struct SheetData {
    CueTrack track;
    std::uint64_t frames = 0;
};

// Needs at least one track, because it looks at the front one; Open refuses a sheet without tracks
// before calling.
std::optional<SheetData> CheckSheet(const fs::path& sheet, const std::vector<CueTrack>& tracks,
                                    std::string& failure) {
    if (tracks.front().mode == TrackMode::Audio) {
        failure = "its first track is an audio track, so it holds no files";
        return std::nullopt;
    }
    // Audio tracks are checked as well, although only the data track is opened here. Names count
    // from the sheet's folder.
    for (const CueTrack& track : tracks) {
        struct stat info {};
        if (stat((sheet.parent_path() / track.file).c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode)) {
            failure = "the track file " + track.file + " it names is not beside it";
            return std::nullopt;
        }
    }
    return SheetData{tracks.front(), 0};
}

} // namespace

std::optional<DiscKind> DiscKindOfName(const fs::path& image) {
    const std::string extension = Lower(image.extension().string());
    if (extension == ".iso" || extension == ".cue")
        return DiscKind::Cd;
    if (extension == ".img" || extension == ".ima" || extension == ".vfd")
        return DiscKind::Floppy;
    return std::nullopt;
}

// DiscCopyFolder looks a copy up by this key but names it by OpenedDisc::key(), so a difference in
// form between them would unpack the disc anew at every call.
std::optional<std::string> ImageKey(const fs::path& image) {
    struct stat info {};
    std::string failure;
    const UniqueFd fd = OpenFile(image, info, failure);
    if (!fd)
        return std::nullopt;
    std::string key = KeyOf(info);
    if (Lower(image.extension().string()) != ".cue")
        return key;
    const auto text = ReadSheet(fd.get(), info, failure);
    // A sheet that cannot be read or names no track is no failure here: the key is then that of
    // the sheet alone, and Open reports what is wrong.
    const CueReading reading = text ? ReadCueSheet(*text) : CueReading{};
    struct stat track {};
    if (!reading.tracks.empty() &&
        stat((image.parent_path() / reading.tracks.front().file).c_str(), &track) == 0)
        key += "+" + KeyOf(track);
    return key;
}

std::optional<OpenedDisc> OpenedDisc::Open(const fs::path& image, std::string& failure) {
    // Helpers leave only the reason in why; this adds the image's name and yields the nullopt to
    // return.
    const auto refuse = [&](const std::string& why) {
        failure = "The disc image " + image.string() + " cannot be used: " + why;
        return std::nullopt;
    };
    const auto kind = DiscKindOfName(image);
    if (!kind)
        return refuse("its name says no kind of image (.iso, .cue, .img, .ima or .vfd)");
    OpenedDisc disc;
    disc.kind_ = *kind;
    std::string why;
    struct stat info {};
    UniqueFd fd = OpenFile(image, info, why);
    if (!fd)
        return refuse(why);
    disc.key_ = KeyOf(info);
    const VolumeBytes* volumeBytes = nullptr;
    if (Lower(image.extension().string()) == ".cue") {
        const auto text = ReadSheet(fd.get(), info, why);
        if (!text)
            return refuse(why);
        const CueReading reading = ReadCueSheet(*text);
        if (reading.tracks.empty())
            return refuse(reading.failure);
        const auto data = CheckSheet(image, reading.tracks, why);
        if (!data)
            return refuse(why);
        const fs::path trackFile = image.parent_path() / data->track.file;
        struct stat trackInfo {};
        UniqueFd trackFd = OpenFile(trackFile, trackInfo, why);
        if (!trackFd)
            return refuse("its track file " + data->track.file + ": " + why);
        disc.key_ += "+" + KeyOf(trackInfo);
        const std::uint64_t size = static_cast<std::uint64_t>(trackInfo.st_size);
        // DataTrackBytes is handed the raw file itself, not a share in it, so sources_ keeps both.
        // On the heap their addresses stay the same when the OpenedDisc is moved.
        auto raw = std::make_shared<FileBytes>(std::move(trackFd), size);
        auto track =
            std::make_shared<DataTrackBytes>(*raw, data->track.mode, data->track.startFrame,
                                             DataTrackFrames(reading.tracks, 0, size));
        // Tested before the volume is read, so that a wrong mode is reported as such and not as a
        // damaged volume.
        if (!track->HasSync())
            return refuse("its data track in " + data->track.file + " is not of the mode it says");
        disc.sources_ = {raw, track};
    } else {
        disc.sources_ = {
            std::make_shared<FileBytes>(std::move(fd), static_cast<std::uint64_t>(info.st_size))};
    }
    // The track's view for a CUE sheet, the file itself for any other image.
    volumeBytes = disc.sources_.back().get();
    VolumeReading reading =
        *kind == DiscKind::Cd ? ReadIsoVolume(*volumeBytes) : ReadFat12Volume(*volumeBytes);
    if (!reading.volume)
        return refuse(reading.failure);
    disc.volume_ = std::move(*reading.volume);
    return disc;
}

// Relies on sources_ not being empty, which holds for every disc that Open returns.
bool OpenedDisc::Read(std::uint64_t offset, char* out, std::size_t length) const {
    return sources_.back()->Read(offset, out, length);
}

} // namespace win
