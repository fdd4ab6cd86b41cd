#pragma once
// Text crosses into Qt only through these two calls: the programs hold
// Windows-1252 bytes, Qt holds Unicode.

#include <QString>
#include <string>
#include <string_view>

namespace win {

QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);

} // namespace win
