#include "platform/program_kind.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/unique_fd.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Where an MZ header keeps the offset of the new (Windows) header.
constexpr off_t kNewHeaderOffsetField = 0x3C;

// Reads up to size bytes at an offset of an open file; the count read.
std::size_t ReadAt(int file, off_t offset, void* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(file, static_cast<char*>(into) + got, size - got,
                                offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// A little-endian number of `size` bytes at an offset of a header read.
std::uint32_t LittleEndian(const unsigned char* bytes, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// What a file holds as a program: its kind and, for a DOS or Windows
// program that can be started, its binary type.
struct ProgramFormat {
    ProgramKind kind;
    std::optional<DWORD> binaryType;
};

// The parts of a PE header that tell its width: the signature, the machine in
// the file header and the magic number that opens the optional header.
constexpr std::size_t kPeMachine = 4;
constexpr std::size_t kPeOptionalMagic = 24;
constexpr std::uint32_t kMachineI386 = 0x14C;
constexpr std::uint32_t kMachineAmd64 = 0x8664;
constexpr std::uint32_t kMagicPe32 = 0x10B;
constexpr std::uint32_t kMagicPe32Plus = 0x20B;
// The byte of an NE header that names the system it was made for.
constexpr std::size_t kNeTargetSystem = 0x36;
constexpr unsigned char kNeForOs2 = 1;
constexpr unsigned char kNeForWindows = 2;
constexpr unsigned char kNeForWindows386 = 4;

ProgramFormat PeFormat(const std::array<unsigned char, 0x40>& header, std::size_t got) {
    if (got < kPeOptionalMagic + 2)
        return {ProgramKind::Windows, std::nullopt};
    const std::uint32_t machine = LittleEndian(&header[kPeMachine], 2);
    const std::uint32_t magic = LittleEndian(&header[kPeOptionalMagic], 2);
    if (machine == kMachineI386 && magic == kMagicPe32)
        return {ProgramKind::Windows, SCS_32BIT_BINARY};
    if (machine == kMachineAmd64 && magic == kMagicPe32Plus)
        return {ProgramKind::Windows, SCS_64BIT_BINARY};
    return {ProgramKind::Windows, std::nullopt};
}

ProgramFormat NeFormat(const std::array<unsigned char, 0x40>& header, std::size_t got) {
    if (got <= kNeTargetSystem)
        return {ProgramKind::Windows, std::nullopt};
    switch (header[kNeTargetSystem]) {
    case 0: // programs of Windows 2 and older leave it unset
    case kNeForWindows:
    case kNeForWindows386:
        return {ProgramKind::Windows, SCS_WOW_BINARY};
    case kNeForOs2:
        return {ProgramKind::Windows, SCS_OS216_BINARY};
    }
    return {ProgramKind::Windows, std::nullopt};
}

// The format of an MZ executable. An old DOS executable may hold anything at
// 0x3C, so only a "PE\0\0" or "NE" signature where it points makes it a
// Windows program; its headers are read only as far as the file holds them.
ProgramFormat MzFormat(int file) {
    const ProgramFormat dos{ProgramKind::Dos, SCS_DOS_BINARY};
    std::array<unsigned char, 4> offsetBytes{};
    if (ReadAt(file, kNewHeaderOffsetField, offsetBytes.data(), offsetBytes.size()) != 4)
        return dos;
    const off_t offset = LittleEndian(offsetBytes.data(), offsetBytes.size());
    std::array<unsigned char, 0x40> header{};
    const std::size_t got = ReadAt(file, offset, header.data(), header.size());
    if (got >= 4 && std::memcmp(header.data(), "PE\0\0", 4) == 0)
        return PeFormat(header, got);
    if (got >= 2 && header[0] == 'N' && header[1] == 'E')
        return NeFormat(header, got);
    return dos;
}

// The format of an open file, its name giving the extension.
ProgramFormat FormatOfOpenFile(int file, std::string_view extension) {
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
        return {ProgramKind::Unknown, std::nullopt};
    // An empty batch file is a batch file all the same.
    if (CompareText(extension, ".bat") == 0)
        return {ProgramKind::Batch, std::nullopt};
    std::array<char, 4> magic{};
    const std::size_t got = ReadAt(file, 0, magic.data(), magic.size());
    if ((got == 4 && std::memcmp(magic.data(),
                                 "\x7f"
                                 "ELF",
                                 4) == 0) ||
        (got >= 2 && magic[0] == '#' && magic[1] == '!'))
        return {ProgramKind::Host, std::nullopt};
    if (got >= 2 && magic[0] == 'M' && magic[1] == 'Z')
        return MzFormat(file);
    if (CompareText(extension, ".com") == 0)
        return {ProgramKind::Dos, SCS_DOS_BINARY};
    return {ProgramKind::Unknown, std::nullopt};
}

// O_NONBLOCK: a named pipe under a program's name must not hold the caller.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

ProgramFormat FormatOfFile(const std::filesystem::path& hostFile) {
    const UniqueFd file(open(hostFile.c_str(), kReadFlags));
    if (!file)
        return {ProgramKind::Unknown, std::nullopt};
    return FormatOfOpenFile(file.get(), hostFile.extension().native());
}

} // namespace

ProgramKind GetProgramKind(const std::filesystem::path& hostFile) {
    return FormatOfFile(hostFile).kind;
}

bool GetBinaryTypeA(std::string_view applicationName, DWORD& binaryType) {
    const auto host = ToHostPath(applicationName);
    const auto type = host ? detail::GetBinaryTypeOf(*host) : std::nullopt;
    if (type)
        binaryType = *type;
    return type.has_value();
}

namespace detail {

ProgramKind GetProgramKindIn(int folder, const std::string& hostName) {
    const UniqueFd file(openat(folder, hostName.c_str(), kReadFlags | O_NOFOLLOW));
    if (!file)
        return ProgramKind::Unknown;
    return FormatOfOpenFile(file.get(), std::filesystem::path(hostName).extension().native()).kind;
}

std::optional<DWORD> GetBinaryTypeOf(const std::filesystem::path& hostFile) {
    return FormatOfFile(hostFile).binaryType;
}

} // namespace detail

} // namespace win
