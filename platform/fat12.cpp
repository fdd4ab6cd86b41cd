/*
 * Turns the bytes of a FAT12 image into a DiscVolume: a label, and folders and files with the byte
 * runs that hold the files' contents. ReadFat12Volume has ReadLayout check the boot sector and
 * work out where each area lies, loads the first allocation table into memory, and lets FatWalk go
 * through the folders from the root down. FatWalk relies on the bounds ReadLayout has established,
 * so it needs a layout that passed. The volume is handed out only when the whole walk succeeded.
 */
#include "platform/fat12.h"

#include "platform/ansi.h"

#include <set>

namespace win {
namespace {

constexpr std::size_t kEntrySize = 32;
constexpr unsigned char kAttributeVolume = 0x08;
constexpr unsigned char kAttributeFolder = 0x10;
// Includes the bit of kAttributeVolume, so this value has to be tested first, and by equality, or
// a long name's piece would be taken for a volume label.
constexpr unsigned char kAttributeLongName = 0x0F;
// FAT12 has fewer clusters than this; more make it FAT16.
constexpr std::uint32_t kMostFat12Clusters = 4085;
constexpr std::uint32_t kFirstCluster = 2;
constexpr std::uint32_t kEndOfChain = 0xFF8;
constexpr std::size_t kDeepestFolder = 64;

// Zero is no power of two here, so a cluster size of zero sectors is refused before anything is
// divided by it.
bool IsPowerOfTwo(std::uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Offsets and sizes are in bytes, counted from the start of the image. Cluster numbers run from 2
// to clusters + 1.
struct Layout {
    std::uint32_t sectorBytes = 0;
    std::uint32_t clusterBytes = 0;
    std::uint64_t fatOffset = 0;
    std::uint64_t fatBytes = 0;
    std::uint64_t rootOffset = 0;
    std::uint64_t rootBytes = 0;
    std::uint64_t dataOffset = 0;
    std::uint32_t clusters = 0;
    std::uint64_t volumeBytes = 0;
};

std::optional<Layout> ReadLayout(const unsigned char* boot, std::string& failure) {
    // Set ahead so that each early return carries it; cleared once the checks have passed.
    failure = "it is not a FAT12 floppy image";
    if (boot[0] != 0xEB && boot[0] != 0xE9)
        return std::nullopt;
    Layout layout;
    layout.sectorBytes = detail::Little16(boot + 11);
    const std::uint32_t sectorsPerCluster = boot[13];
    const std::uint32_t reserved = detail::Little16(boot + 14);
    const std::uint32_t fats = boot[16];
    const std::uint32_t rootEntries = detail::Little16(boot + 17);
    std::uint64_t totalSectors = detail::Little16(boot + 19);
    if (totalSectors == 0)
        totalSectors = detail::Little32(boot + 32);
    const std::uint32_t fatSectors = detail::Little16(boot + 22);
    if (layout.sectorBytes < 512 || layout.sectorBytes > 4096 ||
        !IsPowerOfTwo(layout.sectorBytes) || !IsPowerOfTwo(sectorsPerCluster) || reserved == 0 ||
        fats == 0 || fatSectors == 0 || rootEntries == 0)
        return std::nullopt;
    layout.clusterBytes = layout.sectorBytes * sectorsPerCluster;
    const std::uint64_t rootSectors =
        (std::uint64_t(rootEntries) * kEntrySize + layout.sectorBytes - 1) / layout.sectorBytes;
    // A 1.44 MB floppy has 1 reserved sector, 2 tables of 9 and 224 root entries, which fill 14
    // sectors: 1 + 18 + 14 = 33. Its 2880 sectors then leave 2847 clusters of one sector, and the
    // data starts at byte 16896.
    const std::uint64_t metaSectors = reserved + std::uint64_t(fats) * fatSectors + rootSectors;
    // Also keeps the unsigned subtraction below from wrapping.
    if (totalSectors <= metaSectors)
        return std::nullopt;
    const std::uint64_t clusters = (totalSectors - metaSectors) / sectorsPerCluster;
    if (clusters == 0 || clusters >= kMostFat12Clusters)
        return std::nullopt;
    layout.clusters = static_cast<std::uint32_t>(clusters);
    layout.fatOffset = std::uint64_t(reserved) * layout.sectorBytes;
    layout.fatBytes = std::uint64_t(fatSectors) * layout.sectorBytes;
    layout.rootOffset = layout.fatOffset + fats * layout.fatBytes;
    layout.rootBytes = std::uint64_t(rootEntries) * kEntrySize;
    layout.dataOffset = metaSectors * layout.sectorBytes;
    layout.volumeBytes = totalSectors * layout.sectorBytes;
    // The table must name every cluster: 12 bits each, two reserved.
    if (layout.fatBytes * 2 < (std::uint64_t(layout.clusters) + kFirstCluster) * 3)
        return std::nullopt;
    failure.clear();
    return layout;
}

class FatWalk : public detail::VolumeWalk {
  public:
    FatWalk(const VolumeBytes& bytes, const Layout& layout, std::string fat)
        : bytes_(bytes), layout_(layout), fat_(std::move(fat)) {}

    // Keeps a stack of folders still to be read instead of recursing. A folder's own entry is
    // added while its parent is read, so it comes before its contents in volume.entries. After a
    // failure the volume may be partly filled.
    bool Walk(DiscVolume& volume) {
        std::string root(layout_.rootBytes, '\0');
        if (!bytes_.Read(layout_.rootOffset, root.data(), root.size()))
            return Fail("its root folder cannot be read");
        struct Pending {
            std::string records;
            std::vector<std::string> path;
        };
        std::vector<Pending> pending{{std::move(root), {}}};
        while (!pending.empty()) {
            // Taken out of the vector first, because pushing subfolders may reallocate it while
            // these records are in use.
            Pending folder = std::move(pending.back());
            pending.pop_back();
            if (folder.path.size() > kDeepestFolder)
                return Fail("its folders are nested too deep");
            const auto* data = reinterpret_cast<const unsigned char*>(folder.records.data());
            for (std::size_t at = 0; at + kEntrySize <= folder.records.size(); at += kEntrySize) {
                const unsigned char* entry = data + at;
                if (entry[0] == 0)
                    break; // no entries after this one
                const unsigned char attributes = entry[11];
                if (entry[0] == 0xE5 || attributes == kAttributeLongName)
                    continue; // deleted, or a long name's piece
                if (attributes & kAttributeVolume) {
                    if (folder.path.empty() && volume.label.empty())
                        volume.label = AnsiToUtf8(detail::WithoutTrailingBlanks(
                            std::string_view(reinterpret_cast<const char*>(entry), 11)));
                    continue;
                }
                const std::string name = ShortName(entry);
                // These point to the folder itself and its parent; if followed, "." would be
                // refused below as a folder listed twice.
                if (name == "." || name == "..")
                    continue;
                if (!detail::IsUsableVolumeName(name))
                    return Fail("a name on the floppy is damaged");
                std::vector<std::string> path = folder.path;
                path.push_back(name);
                const std::uint32_t first = detail::Little16(entry + 26);
                const bool isFolder = (attributes & kAttributeFolder) != 0;
                std::vector<VolumeRun> runs;
                const std::uint64_t size = isFolder ? 0 : detail::Little32(entry + 28);
                // An empty file normally has first cluster 0, which Chain would refuse. A folder's
                // size field is not used: its chain alone sets its length.
                if ((isFolder || size > 0) && !Chain(first, isFolder, size, runs))
                    return false;
                if (!isFolder) {
                    volume.entries.push_back({std::move(path), false, std::move(runs)});
                    continue;
                }
                // Folders are known by their first cluster, so one that leads back to a folder
                // already met ends the walk instead of being read again and again.
                if (!visitedFolders_.insert(first).second)
                    return Fail("a folder of the floppy is listed twice");
                std::string records;
                for (const VolumeRun& run : runs) {
                    const std::size_t was = records.size();
                    records.resize(was + run.length);
                    if (!bytes_.Read(run.offset, records.data() + was, run.length))
                        return Fail("a folder cannot be read");
                }
                volume.entries.push_back({path, true, {}});
                pending.push_back({std::move(records), std::move(path)});
            }
        }
        return true;
    }

  private:
    // The name and the extension are trimmed apart: "README  TXT" gives README.TXT, and a blank
    // extension adds no dot.
    static std::string ShortName(const unsigned char* entry) {
        std::string base(reinterpret_cast<const char*>(entry), 8);
        if (base[0] == 0x05)
            base[0] = static_cast<char>(0xE5); // a name that really starts with E5
        std::string name = detail::WithoutTrailingBlanks(base);
        const std::string extension = detail::WithoutTrailingBlanks(
            std::string_view(reinterpret_cast<const char*>(entry) + 8, 3));
        if (!extension.empty())
            name += "." + extension;
        return AnsiToUtf8(name);
    }

    // Two 12-bit entries share three bytes, so entry n starts at byte n * 3 / 2. Cluster 4 takes
    // the low 12 bits of bytes 6 and 7, cluster 5 the high 12 bits of bytes 7 and 8. Chain checks
    // the cluster first, and ReadLayout has made sure the table covers it, so at + 1 stays inside.
    std::uint32_t Next(std::uint32_t cluster) const {
        const std::size_t at = cluster + cluster / 2;
        const auto low = static_cast<unsigned char>(fat_[at]);
        const auto high = static_cast<unsigned char>(fat_[at + 1]);
        const std::uint32_t pair = low | std::uint32_t(high) << 8;
        return (cluster & 1) ? pair >> 4 : pair & 0xFFF;
    }

    // The runs of a cluster chain; a file's cut to its size, which the chain
    // must cover.
    bool Chain(std::uint32_t cluster, bool isFolder, std::uint64_t size,
               std::vector<VolumeRun>& runs) {
        std::uint64_t covered = 0;
        std::uint32_t count = 0;
        const std::uint32_t last = layout_.clusters + kFirstCluster - 1;
        while (cluster < kEndOfChain) {
            // The count catches loops: a chain without repeats cannot have more clusters than the
            // volume.
            if (cluster < kFirstCluster || cluster > last || ++count > layout_.clusters)
                return Fail("a cluster chain of the floppy is damaged");
            const std::uint64_t offset =
                layout_.dataOffset + std::uint64_t(cluster - kFirstCluster) * layout_.clusterBytes;
            // Neighbouring clusters are joined: 5, 6 and 9 of 512 bytes each give a run of 1024
            // and one of 512.
            if (!runs.empty() && runs.back().offset + runs.back().length == offset)
                runs.back().length += layout_.clusterBytes;
            else
                runs.push_back({offset, layout_.clusterBytes});
            covered += layout_.clusterBytes;
            if (!isFolder && covered >= size)
                break;
            cluster = Next(cluster);
        }
        if (!isFolder) {
            if (covered < size)
                return Fail("a file of the floppy is longer than its clusters");
            // A file of 1300 bytes in 512-byte clusters covers 1536, so the last run loses 236.
            // The excess is less than a cluster, and covered has reached a size above zero, so a
            // run exists and keeps some bytes.
            runs.back().length -= covered - size;
        }
        return true;
    }

    const VolumeBytes& bytes_;
    const Layout& layout_;
    std::string fat_;
    std::set<std::uint32_t> visitedFolders_;
};

} // namespace

VolumeReading ReadFat12Volume(const VolumeBytes& bytes) {
    VolumeReading reading;
    unsigned char boot[512];
    if (!bytes.Read(0, reinterpret_cast<char*>(boot), sizeof boot)) {
        reading.failure = "it is not a FAT12 floppy image";
        return reading;
    }
    const auto layout = ReadLayout(boot, reading.failure);
    if (!layout)
        return reading;
    // Checked before the table is allocated, which keeps a size taken from the boot sector within
    // the image's own. An image longer than its volume is accepted.
    if (layout->volumeBytes > bytes.size()) {
        reading.failure = "it is cut off: the volume has " + std::to_string(layout->volumeBytes) +
                          " bytes, the image " + std::to_string(bytes.size());
        return reading;
    }
    std::string fat(layout->fatBytes, '\0');
    if (!bytes.Read(layout->fatOffset, fat.data(), fat.size())) {
        reading.failure = "its allocation table cannot be read";
        return reading;
    }
    DiscVolume volume;
    FatWalk walk(bytes, *layout, std::move(fat));
    if (!walk.Walk(volume)) {
        reading.failure = walk.failure();
        return reading;
    }
    if (volume.label.empty() && boot[38] == 0x29)
        volume.label = AnsiToUtf8(detail::WithoutTrailingBlanks(
            std::string_view(reinterpret_cast<char*>(boot) + 43, 11)));
    if (volume.label == "NO NAME")
        volume.label.clear(); // what formatting writes for a floppy without a label
    reading.volume = std::move(volume);
    return reading;
}

} // namespace win
