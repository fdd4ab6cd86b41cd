#pragma once
// What is wrong with the root's drives file. A line that is not of the form
// "X=folder" or "X:image=file" (blank lines aside) maps no drive and is passed over; each such
// line is said once per process, with its number (from 1) and its text, on
// standard error and to the report handler, through which a window program
// shows it. A message has no full stop of its own.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace win {

using DrivesFileReport = std::function<void(const std::string& message)>;

// From now on each message also goes to report; the messages said before
// about the current root's drives file are handed to it at once.
void SetDrivesFileReport(DrivesFileReport report);

namespace detail {

// Says that line `number` of the drives file `file`, holding `text`, maps
// no drive, unless this process said so already.
void SayMalformedDrivesLine(const std::filesystem::path& file, std::size_t number,
                            const std::string& text);

// Says that line `number`, holding `text`, names a disc image that cannot be
// used, and why (failure, which names the image), unless this process said
// so already.
void SayUnusableDrivesLine(const std::filesystem::path& file, std::size_t number,
                           const std::string& text, const std::string& failure);

} // namespace detail
} // namespace win
