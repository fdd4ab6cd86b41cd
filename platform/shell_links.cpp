// Shell links in the public Shell Link binary file format. A link written
// here holds: the header, a LinkInfo whose local base path is the target,
// and the description, working directory and arguments as ANSI strings.
// Reading also accepts links with an item ID list (skipped) and Unicode
// strings, as other programs write them.

#include "platform/shell_links.h"

#include "platform/ansi.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <array>
#include <cstdint>

namespace win {
namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<std::uint8_t, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlags : std::uint32_t {
    HasLinkTargetIdList = 0x01,
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};

constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kVolumeIdSize = 0x11; // the fixed part and an empty label
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kShowNormal = 1;

class Writer {
  public:
    void U16(std::uint16_t value) {
        for (int shift = 0; shift < 16; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    void Zeros(std::size_t count) { bytes.append(count, '\0'); }
    void Text(std::string_view text) { bytes += text; }
    void TextWithNul(std::string_view text) {
        bytes += text;
        bytes += '\0';
    }
    // A StringData: its length in characters, then the ANSI characters.
    void CountedString(std::string_view text) {
        if (text.size() > 0xFFFF)
            throw Failure("A shortcut string is too long (" + std::to_string(text.size()) +
                          " characters)");
        U16(static_cast<std::uint16_t>(text.size()));
        Text(text);
    }
    std::string bytes;
};

// Reads little-endian values; any read past the end makes `ok` false.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint32_t U(std::size_t size) {
        if (!Has(size))
            return 0;
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = (value << 8) | static_cast<std::uint8_t>(bytes_[offset_ + i]);
        offset_ += size;
        return value;
    }
    std::string_view Take(std::size_t size) {
        if (!Has(size))
            return {};
        const std::string_view taken = bytes_.substr(offset_, size);
        offset_ += size;
        return taken;
    }
    void Skip(std::size_t size) { Take(size); }
    // A NUL-terminated string starting at an offset of the whole data.
    std::string TextAt(std::size_t at) {
        if (at >= bytes_.size()) {
            ok = false;
            return {};
        }
        const std::size_t end = bytes_.find('\0', at);
        if (end == std::string_view::npos) {
            ok = false;
            return {};
        }
        return std::string(bytes_.substr(at, end - at));
    }
    std::size_t offset() const { return offset_; }
    bool ok = true;

  private:
    bool Has(std::size_t size) {
        if (ok && size <= bytes_.size() - offset_)
            return true;
        ok = false;
        return false;
    }
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE text to ANSI, as the ANSI calls of Windows give it.
std::string Utf16ToAnsi(std::string_view utf16) {
    std::string utf8;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        std::uint32_t unit =
            static_cast<std::uint8_t>(utf16[i]) | (static_cast<std::uint8_t>(utf16[i + 1]) << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < utf16.size()) {
            const std::uint32_t low = static_cast<std::uint8_t>(utf16[i + 2]) |
                                      (static_cast<std::uint8_t>(utf16[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(utf8, unit);
    }
    return Utf8ToAnsi(utf8);
}

std::string ReadCountedString(Reader& reader, bool unicode) {
    const std::uint32_t count = reader.U(2);
    const std::string_view text = reader.Take(unicode ? count * 2 : count);
    return unicode ? Utf16ToAnsi(text) : std::string(text);
}

// The target's path from a LinkInfo: its local base path and common path
// suffix; empty when the LinkInfo has no local path.
std::string ReadLinkInfo(Reader& reader, std::string_view bytes) {
    const std::size_t start = reader.offset();
    const std::uint32_t size = reader.U(4);
    reader.U(4); // header size
    const std::uint32_t flags = reader.U(4);
    reader.U(4); // volume ID offset
    const std::uint32_t localBasePath = reader.U(4);
    reader.U(4); // network link offset
    const std::uint32_t commonPathSuffix = reader.U(4);
    if (!reader.ok || size < kLinkInfoHeaderSize || size > bytes.size() - start) {
        reader.ok = false;
        return {};
    }
    std::string target;
    if (flags & kVolumeIdAndLocalBasePath) {
        Reader info(bytes.substr(start, size));
        target = info.TextAt(localBasePath) + info.TextAt(commonPathSuffix);
        reader.ok = info.ok;
    }
    reader.Skip(size - (reader.offset() - start));
    return target;
}

} // namespace

std::string EncodeShellLink(const ShellLink& link) {
    // Empty strings are left out, as readers of the format expect.
    const std::uint32_t flags = HasLinkInfo | (link.description.empty() ? 0u : HasName) |
                                (link.workingDirectory.empty() ? 0u : HasWorkingDir) |
                                (link.arguments.empty() ? 0u : HasArguments);
    Writer out;
    out.U32(kHeaderSize);
    out.Text(std::string_view(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size()));
    out.U32(flags);
    out.U32(0);    // file attributes
    out.Zeros(24); // creation, access and write times
    out.U32(0);    // file size
    out.U32(0);    // icon index
    out.U32(kShowNormal);
    out.Zeros(2 + 2 + 4 + 4); // hot key and reserved

    const std::uint32_t localBasePathOffset = kLinkInfoHeaderSize + kVolumeIdSize;
    const auto commonPathSuffixOffset =
        static_cast<std::uint32_t>(localBasePathOffset + link.targetPath.size() + 1);
    out.U32(commonPathSuffixOffset + 1); // LinkInfo size: the suffix is empty
    out.U32(kLinkInfoHeaderSize);
    out.U32(kVolumeIdAndLocalBasePath);
    out.U32(kLinkInfoHeaderSize); // the volume ID follows the header
    out.U32(localBasePathOffset);
    out.U32(0); // no network link
    out.U32(commonPathSuffixOffset);
    out.U32(kVolumeIdSize);
    out.U32(kDriveFixed);
    out.U32(0);    // drive serial number
    out.U32(0x10); // label offset: the empty label after the fixed part
    out.TextWithNul("");
    out.TextWithNul(link.targetPath);
    out.TextWithNul("");

    for (const std::string* text : {&link.description, &link.workingDirectory, &link.arguments})
        if (!text->empty())
            out.CountedString(*text);
    out.U32(0); // terminal block
    return out.bytes;
}

std::optional<ShellLink> DecodeShellLink(std::string_view bytes) {
    Reader reader(bytes);
    if (reader.U(4) != kHeaderSize ||
        reader.Take(16) !=
            std::string_view(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size()))
        return std::nullopt;
    const std::uint32_t flags = reader.U(4);
    reader.Skip(kHeaderSize - 24);
    if (flags & HasLinkTargetIdList)
        reader.Skip(reader.U(2));

    ShellLink link;
    if (flags & HasLinkInfo)
        link.targetPath = ReadLinkInfo(reader, bytes);
    const bool unicode = flags & IsUnicode;
    if (flags & HasName)
        link.description = ReadCountedString(reader, unicode);
    if (flags & HasRelativePath) {
        std::string relative = ReadCountedString(reader, unicode);
        if (link.targetPath.empty())
            link.targetPath = std::move(relative);
    }
    if (flags & HasWorkingDir)
        link.workingDirectory = ReadCountedString(reader, unicode);
    if (flags & HasArguments)
        link.arguments = ReadCountedString(reader, unicode);
    if (!reader.ok)
        return std::nullopt;
    return link;
}

bool WriteShellLink(std::string_view linkPath, const ShellLink& link) {
    try {
        return WriteWholeFile(linkPath, EncodeShellLink(link));
    } catch (const Failure&) {
        return false;
    }
}

std::optional<ShellLink> ReadShellLink(std::string_view linkPath) {
    const auto bytes = ReadWholeFile(linkPath);
    if (!bytes)
        return std::nullopt;
    return DecodeShellLink(*bytes);
}

} // namespace win
