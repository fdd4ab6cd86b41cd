/*
 * Converts text between Windows-1252 and UTF-8, going through one Unicode code at a time. Both
 * directions first ask IsAscii and copy plain text unchanged; otherwise each byte is widened and
 * encoded, or each sequence is decoded and narrowed. Whatever cannot be decoded, or has no
 * Windows-1252 byte, becomes '?', so converting to Windows-1252 can lose text but does not report
 * failure.
 */
#include "platform/ansi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace win {
namespace {

// Unicode of the bytes 0x80..0x9F; the five that Windows-1252 leaves
// undefined keep their C1 control value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ToUnicode(unsigned char byte) {
    // Only 0x80 to 0x9F need the table, as the other bytes equal their Unicode codes: 0x80 gives
    // 0x20AC, while 0xE9 stays 0xE9.
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes are enough because ToUnicode yields nothing above 0xFFFF. For 0x20AC they
        // are 0xE2, 0x82 and 0xAC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char FromUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    // Codes from 0x80 to 0x9F also come here, so 0x81 is found and maps back to itself, but 0x80
    // is not in the table and becomes '?'.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one UTF-8 sequence at utf8[i]; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view utf8, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below from
    // reading past the view.
    if (i + length > utf8.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code allowed for each length, indexed by that length. It rejects overlong forms:
    // 0xC0 0x80 decodes to 0, which is below the 0x80 that two bytes must reach.
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: a listing asks this of every field.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // Collects the bits of all bytes, so one test at the end finds a high bit wherever it was.
    // Byte order does not matter, and the up to seven leftover bytes land in the lowest byte,
    // which the mask covers too.
    std::uint64_t any = 0;
    std::size_t at = 0;
    for (; at + sizeof any <= text.size(); at += sizeof any) {
        std::uint64_t word = 0;
        // Copied rather than read through a cast pointer, since the text may start at any
        // alignment.
        std::memcpy(&word, text.data() + at, sizeof word);
        any |= word;
    }
    for (; at < text.size(); ++at)
        any |= static_cast<unsigned char>(text[at]);
    return (any & kHighBits) == 0;
}

// Most names are plain ASCII, the same bytes in both encodings.
std::string AnsiToUtf8(std::string_view ansi) {
    if (IsAscii(ansi))
        return std::string(ansi);
    std::string out;
    // Only a lower bound: each byte from 0x80 up grows to two or three.
    out.reserve(ansi.size());
    AppendAnsiAsUtf8(out, ansi);
    return out;
}

void AppendAnsiAsUtf8(std::string& out, std::string_view ansi) {
    if (IsAscii(ansi)) {
        out += ansi;
        return;
    }
    for (const char c : ansi)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
}

std::string Utf8ToAnsi(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(utf8, i, code);
        if (length == 0) {
            out += '?';
            // Skips one byte, not the length the lead byte announced, so valid text after a broken
            // sequence survives: 0xE2 0x41 gives "?A".
            ++i;
            continue;
        }
        out += FromUnicode(code);
        i += length;
    }
    return out;
}

} // namespace win
