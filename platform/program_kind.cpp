#include "platform/program_kind.h"

#include "common/text_order.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace win {
namespace {

// Where an MZ header keeps the offset of the new (Windows) header.
constexpr std::streamoff kNewHeaderOffsetField = 0x3C;

// Whether an MZ executable has a Windows header. An old DOS executable may hold anything at 0x3C,
// so only a "PE\0\0" or "NE" signature where it points counts.
bool HasWindowsHeader(std::ifstream& in) {
    std::array<unsigned char, 4> offsetBytes{};
    in.clear();
    in.seekg(kNewHeaderOffsetField);
    if (!in.read(reinterpret_cast<char*>(offsetBytes.data()), offsetBytes.size()))
        return false;
    const std::uint32_t offset = offsetBytes[0] | offsetBytes[1] << 8 | offsetBytes[2] << 16 |
                                 static_cast<std::uint32_t>(offsetBytes[3]) << 24;
    std::array<char, 4> signature{};
    in.seekg(offset);
    in.read(signature.data(), signature.size());
    const auto got = in.gcount();
    return (got == 4 && std::memcmp(signature.data(), "PE\0\0", 4) == 0) ||
           (got >= 2 && signature[0] == 'N' && signature[1] == 'E');
}

} // namespace

ProgramKind GetProgramKind(const std::filesystem::path& hostFile) {
    const std::string extension = hostFile.extension().string();
    std::error_code error;
    std::ifstream in(hostFile, std::ios::binary);
    if (!in.is_open() || !std::filesystem::is_regular_file(hostFile, error))
        return ProgramKind::Unknown;
    // An empty batch file is a batch file all the same.
    if (CompareText(extension, ".bat") == 0)
        return ProgramKind::Batch;
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    const auto got = in.gcount();
    if ((got == 4 && std::memcmp(magic.data(),
                                 "\x7f"
                                 "ELF",
                                 4) == 0) ||
        (got >= 2 && magic[0] == '#' && magic[1] == '!'))
        return ProgramKind::Host;
    if (got >= 2 && magic[0] == 'M' && magic[1] == 'Z')
        return HasWindowsHeader(in) ? ProgramKind::Windows : ProgramKind::Dos;
    if (CompareText(extension, ".com") == 0)
        return ProgramKind::Dos;
    return ProgramKind::Unknown;
}

} // namespace win
