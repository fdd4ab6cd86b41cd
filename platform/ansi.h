#pragma once
// Text on the host is UTF-8; text in the programs is Windows-1252 bytes.
// These two calls are the only place where one becomes the other.

#include <string>
#include <string_view>

namespace win {

// Windows-1252 bytes to UTF-8. The five bytes that Windows-1252 leaves
// undefined map to the C1 control characters of the same value, so every
// byte survives a round trip.
std::string AnsiToUtf8(std::string_view ansi);
// The same, appended to `out`: a long listing converts field after field
// into one buffer without a string of its own for each.
void AppendAnsiAsUtf8(std::string& out, std::string_view ansi);

// Whether every byte is below 0x80: such text is the same bytes in both
// encodings, and most names are.
bool IsAscii(std::string_view text);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, or a
// byte that is not valid UTF-8, becomes '?', as the ANSI calls of Windows do.
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace win
