#include "platform/host_names_internal.h"

#include "platform/ansi.h"

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace win::detail {
namespace {

// Lower case of a Windows-1252 byte: A-Z, the accented capitals at
// 0xC0..0xDE (0xD7 is the multiplication sign) and the four capitals that
// live in 0x80..0x9F.
constexpr unsigned char LowerCaseOf(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<unsigned char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        return static_cast<unsigned char>(byte + 0x10);
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        return byte;
    }
}

// Every name looked up is folded: a table, worked out at compile time.
constexpr auto kLowerCase = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] = LowerCaseOf(static_cast<unsigned char>(byte));
    return table;
}();

unsigned char FoldLetter(char c) {
    return kLowerCase[static_cast<unsigned char>(c)];
}

bool IsForbiddenInName(char c) {
    switch (c) {
    case '\\':
    case '/':
    case '<':
    case '>':
    case ':':
    case '"':
    case '|':
    case '?':
    case '*':
        return true;
    default:
        return static_cast<unsigned char>(c) < 32;
    }
}

} // namespace

std::string ToHostName(std::string_view windowsName) {
    return AnsiToUtf8(windowsName);
}

std::string ToWindowsName(const fs::path& hostName) {
    return Utf8ToAnsi(hostName.native());
}

bool IsWindowsName(std::string_view windowsName) {
    return !windowsName.empty() && std::ranges::none_of(windowsName, IsForbiddenInName);
}

bool SameWindowsName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return FoldLetter(x) == FoldLetter(y); });
}

std::string FoldWindowsName(std::string_view windowsName) {
    std::string folded(windowsName);
    for (char& c : folded)
        c = static_cast<char>(FoldLetter(c));
    return folded;
}

fs::path ScanForEntry(const fs::path& folder, std::string_view windowsName) {
    // Of several entries that differ only in case, the first in byte order
    // wins, so the choice does not depend on the directory's own order.
    std::error_code error;
    fs::path found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (SameWindowsName(ToWindowsName(name), windowsName) && (found.empty() || name < found))
            found = name;
    }
    return found;
}

} // namespace win::detail
