#pragma once
// What a disc image holds, as its readers (iso9660.h, fat12.h) find it: the
// volume's label and its folders and files, each file as runs of bytes of
// the volume. The readers read outside input: every offset and length they
// hand on lies inside the bytes they were given, and a reader that finds
// anything else refuses the whole image.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// Bytes of a volume, read by offset. Read fails (false) for bytes beyond
// size() or when the host cannot read them.
class VolumeBytes {
  public:
    virtual ~VolumeBytes() = default;
    virtual std::uint64_t size() const = 0;
    virtual bool Read(std::uint64_t offset, char* out, std::size_t length) const = 0;
};

// Bytes held in memory (the fuzz targets and the tests use them).
class MemoryBytes final : public VolumeBytes {
  public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, char* out, std::size_t length) const override;

  private:
    std::string_view bytes_;
};

// A run of bytes of the volume.
struct VolumeRun {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct VolumeEntry {
    // The names from the volume's root down to the entry, as UTF-8; none is
    // empty, ".", ".." or holds '/' or NUL.
    std::vector<std::string> path;
    bool folder = false;
    // A file's bytes, in order; a folder has none.
    std::vector<VolumeRun> runs;
};

struct DiscVolume {
    std::string label; // as the volume spells it, blanks at the end dropped
    // Every folder before the entries inside it.
    std::vector<VolumeEntry> entries;
};

// A reader's answer: the volume, or why the bytes are not one.
struct VolumeReading {
    std::optional<DiscVolume> volume;
    std::string failure;
};

namespace detail {

// What the readers share: numbers stored least significant byte first,
// a label without its padding blanks, and the names a volume may hold.
std::uint16_t Little16(const unsigned char* bytes);
std::uint32_t Little32(const unsigned char* bytes);
std::string WithoutTrailingBlanks(std::string_view text);
bool IsUsableVolumeName(const std::string& name);

// A walk through a volume's folders that stops at the first fault found.
class VolumeWalk {
  public:
    const std::string& failure() const { return failure_; }

  protected:
    bool Fail(std::string why) {
        failure_ = std::move(why);
        return false;
    }

  private:
    std::string failure_;
};

} // namespace detail
} // namespace win
