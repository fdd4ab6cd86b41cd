#include "platform/program_kind.h"

#include "common/text_order.h"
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

// Whether an MZ executable has a Windows header. An old DOS executable may hold anything at 0x3C,
// so only a "PE\0\0" or "NE" signature where it points counts.
bool HasWindowsHeader(int file) {
    std::array<unsigned char, 4> offsetBytes{};
    if (ReadAt(file, kNewHeaderOffsetField, offsetBytes.data(), offsetBytes.size()) != 4)
        return false;
    const std::uint32_t offset = offsetBytes[0] | offsetBytes[1] << 8 | offsetBytes[2] << 16 |
                                 static_cast<std::uint32_t>(offsetBytes[3]) << 24;
    std::array<char, 4> signature{};
    const std::size_t got = ReadAt(file, offset, signature.data(), signature.size());
    return (got == 4 && std::memcmp(signature.data(), "PE\0\0", 4) == 0) ||
           (got >= 2 && signature[0] == 'N' && signature[1] == 'E');
}

// The kind of an open file, its name giving the extension.
ProgramKind KindOfOpenFile(int file, std::string_view extension) {
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
        return ProgramKind::Unknown;
    // An empty batch file is a batch file all the same.
    if (CompareText(extension, ".bat") == 0)
        return ProgramKind::Batch;
    std::array<char, 4> magic{};
    const std::size_t got = ReadAt(file, 0, magic.data(), magic.size());
    if ((got == 4 && std::memcmp(magic.data(),
                                 "\x7f"
                                 "ELF",
                                 4) == 0) ||
        (got >= 2 && magic[0] == '#' && magic[1] == '!'))
        return ProgramKind::Host;
    if (got >= 2 && magic[0] == 'M' && magic[1] == 'Z')
        return HasWindowsHeader(file) ? ProgramKind::Windows : ProgramKind::Dos;
    if (CompareText(extension, ".com") == 0)
        return ProgramKind::Dos;
    return ProgramKind::Unknown;
}

// O_NONBLOCK: a named pipe under a program's name must not hold the caller.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

ProgramKind GetProgramKind(const std::filesystem::path& hostFile) {
    const UniqueFd file(open(hostFile.c_str(), kReadFlags));
    if (!file)
        return ProgramKind::Unknown;
    return KindOfOpenFile(file.get(), hostFile.extension().native());
}

namespace detail {

ProgramKind GetProgramKindIn(int folder, const std::string& hostName) {
    const UniqueFd file(openat(folder, hostName.c_str(), kReadFlags | O_NOFOLLOW));
    if (!file)
        return ProgramKind::Unknown;
    return KindOfOpenFile(file.get(), std::filesystem::path(hostName).extension().native());
}

} // namespace detail

} // namespace win
