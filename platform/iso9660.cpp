#include "platform/iso9660.h"

#include <set>

namespace win {
namespace {

constexpr std::uint64_t kSector = 2048;
constexpr std::uint64_t kFirstDescriptor = 16;
// Far more than any mastering tool writes; a run of descriptors without a
// terminator ends here.
constexpr std::uint64_t kMostDescriptors = 64;
// Deeper than any real disc; keeps a crafted image from taking the walk
// down a chain without end.
constexpr std::size_t kDeepestFolder = 64;
constexpr std::size_t kDirectoryRecordSize = 34;
constexpr unsigned char kFlagDirectory = 0x02;
constexpr unsigned char kFlagMoreExtents = 0x80;

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A name with its ";version" and, when it has no extension, the dot before
// it dropped, as the host would spell the file.
std::string WithoutVersion(std::string name) {
    if (const auto semicolon = name.rfind(';'); semicolon != std::string::npos)
        name.resize(semicolon);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

std::optional<std::string> JolietName(const unsigned char* p, std::size_t length) {
    if (length % 2 != 0)
        return std::nullopt;
    std::string name;
    for (std::size_t i = 0; i < length; i += 2) {
        const std::uint32_t unit = std::uint32_t(p[i]) << 8 | p[i + 1];
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return std::nullopt; // UCS-2 has no surrogates
        AppendUtf8(name, unit);
    }
    return WithoutVersion(std::move(name));
}

struct Folder {
    std::uint64_t extent;
    std::uint64_t size;
    std::vector<std::string> path;
};

class IsoWalk : public detail::VolumeWalk {
  public:
    IsoWalk(const VolumeBytes& bytes, std::uint64_t volumeBytes, bool joliet)
        : bytes_(bytes), volumeBytes_(volumeBytes), joliet_(joliet) {}

    // Reads every folder below root into volume; false with failure set.
    bool Walk(const Folder& root, DiscVolume& volume) {
        std::vector<Folder> pending{root};
        while (!pending.empty()) {
            Folder folder = std::move(pending.back());
            pending.pop_back();
            if (!visited_.insert(folder.extent).second)
                return Fail("a folder of the disc is listed twice");
            if (folder.path.size() > kDeepestFolder)
                return Fail("its folders are nested too deep");
            if (!ReadFolder(folder, volume, pending))
                return false;
        }
        return true;
    }

  private:
    bool Inside(std::uint64_t offset, std::uint64_t length) const {
        return offset <= volumeBytes_ && length <= volumeBytes_ - offset;
    }

    bool ReadFolder(const Folder& folder, DiscVolume& volume, std::vector<Folder>& pending) {
        const std::uint64_t start = folder.extent * kSector;
        if (folder.extent > volumeBytes_ / kSector || !Inside(start, folder.size))
            return Fail("a folder lies beyond the end of the disc");
        std::string records(folder.size, '\0');
        if (!bytes_.Read(start, records.data(), records.size()))
            return Fail("a folder cannot be read");
        const auto* data = reinterpret_cast<const unsigned char*>(records.data());
        std::size_t at = 0;
        VolumeEntry* continued = nullptr; // a file whose next extent follows
        while (at < records.size()) {
            const std::size_t length = data[at];
            if (length == 0) { // the rest of the sector is padding
                at = (at / kSector + 1) * kSector;
                continue;
            }
            const std::size_t sectorEnd = (at / kSector + 1) * kSector;
            if (length < kDirectoryRecordSize || at + length > std::min(sectorEnd, records.size()))
                return Fail("a folder record is damaged");
            const unsigned char* record = data + at;
            at += length;
            const std::size_t nameLength = record[32];
            if (kDirectoryRecordSize - 1 + nameLength > length)
                return Fail("a folder record is damaged");
            if (record[26] != 0 || record[27] != 0)
                return Fail("it holds interleaved files, which are not read");
            const unsigned char* rawName = record + 33;
            if (nameLength == 1 && (rawName[0] == 0 || rawName[0] == 1))
                continue; // the folder itself and its parent
            const std::uint64_t extent = detail::Little32(record + 2);
            const std::uint64_t size = detail::Little32(record + 10);
            const bool isFolder = (record[25] & kFlagDirectory) != 0;
            if (extent > volumeBytes_ / kSector || !Inside(extent * kSector, size))
                return Fail("a file lies beyond the end of the disc");
            const auto name = joliet_ ? JolietName(rawName, nameLength)
                                      : std::optional(WithoutVersion(std::string(
                                            reinterpret_cast<const char*>(rawName), nameLength)));
            if (!name || !detail::IsUsableVolumeName(*name))
                return Fail("a name on the disc is damaged");
            std::vector<std::string> path = folder.path;
            path.push_back(*name);
            if (continued && continued->path == path && !isFolder) {
                continued->runs.push_back({extent * kSector, size});
            } else if (isFolder) {
                volume.entries.push_back({path, true, {}});
                pending.push_back({extent, size, std::move(path)});
                continued = nullptr;
                continue;
            } else {
                volume.entries.push_back({std::move(path), false, {{extent * kSector, size}}});
            }
            continued = (record[25] & kFlagMoreExtents) ? &volume.entries.back() : nullptr;
        }
        return true;
    }

    const VolumeBytes& bytes_;
    std::uint64_t volumeBytes_;
    bool joliet_;
    std::set<std::uint64_t> visited_;
};

bool IsJolietEscape(const unsigned char* escape) {
    return escape[0] == '%' && escape[1] == '/' &&
           (escape[2] == '@' || escape[2] == 'C' || escape[2] == 'E');
}

} // namespace

VolumeReading ReadIsoVolume(const VolumeBytes& bytes) {
    VolumeReading reading;
    std::optional<std::string> primary;
    std::optional<std::string> joliet;
    unsigned char descriptor[kSector];
    for (std::uint64_t sector = kFirstDescriptor; sector < kFirstDescriptor + kMostDescriptors;
         ++sector) {
        if (!bytes.Read(sector * kSector, reinterpret_cast<char*>(descriptor), kSector)) {
            reading.failure = primary ? "it is cut off" : "it is not an ISO 9660 disc image";
            return reading;
        }
        if (std::string_view(reinterpret_cast<const char*>(descriptor) + 1, 5) != "CD001") {
            reading.failure = "it is not an ISO 9660 disc image";
            return reading;
        }
        if (descriptor[0] == 255)
            break;
        const std::string copy(reinterpret_cast<const char*>(descriptor), kSector);
        if (descriptor[0] == 1 && !primary)
            primary = copy;
        else if (descriptor[0] == 2 && !joliet && IsJolietEscape(descriptor + 88))
            joliet = copy;
    }
    if (!primary) {
        reading.failure = "it has no primary volume descriptor";
        return reading;
    }
    const auto* pvd = reinterpret_cast<const unsigned char*>(primary->data());
    if (detail::Little16(pvd + 128) != kSector) {
        reading.failure = "its logical blocks are not 2048 bytes";
        return reading;
    }
    const std::uint64_t volumeBytes = std::uint64_t(detail::Little32(pvd + 80)) * kSector;
    if (volumeBytes > bytes.size()) {
        reading.failure = "it is cut off: the volume has " + std::to_string(volumeBytes) +
                          " bytes, the image " + std::to_string(bytes.size());
        return reading;
    }
    const auto* tree = reinterpret_cast<const unsigned char*>((joliet ? joliet : primary)->data());
    const unsigned char* root = tree + 156;
    DiscVolume volume;
    volume.label = detail::WithoutTrailingBlanks(std::string_view(primary->data() + 40, 32));
    IsoWalk walk(bytes, volumeBytes, joliet.has_value());
    if (!walk.Walk({detail::Little32(root + 2), detail::Little32(root + 10), {}}, volume)) {
        reading.failure = walk.failure();
        return reading;
    }
    reading.volume = std::move(volume);
    return reading;
}

} // namespace win
