#pragma once
// Lines that a setup appended to a text file of the system that the user
// also edits later (AUTOEXEC.BAT, CONFIG.SYS, WIN.INI, SYSTEM.INI). They are
// recorded one by one, so that the removal takes out just those lines and
// keeps what the user added since, instead of putting the whole earlier
// file back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a file (a path, '/' or '\' between names) is one of those.
bool IsLineEditedFile(std::string_view path);

// The lines that `after` holds past the whole of `before`, when before is
// exactly its first lines and both are lines ended with CR LF, so that
// taking the lines out again gives before's bytes; nullopt otherwise (the
// setup changed the file in another way).
std::optional<std::vector<std::string>> AppendedLines(std::string_view before,
                                                      std::string_view after);
