#pragma once
// The destination name of a setup script's file line. Media carry names whose
// last character is '_' (PLAY.EX_); such a name is installed in lower case
// with its last letter restored (play.exe).

#include <string>
#include <string_view>

// A line ending in '_' loses it and has A-Z lowered; then a name ending in
// 'x' gets "e" and a name ending in 'l' gets "l". Any other line is kept as
// written.
std::string MapFileName(std::string_view line);
