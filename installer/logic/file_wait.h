#pragma once
// Waiting, bounded, for a file to appear.

#include <chrono>
#include <functional>
#include <string>

// True once a file (not a directory) exists at the path. Checks every poll
// interval, calling whileWaiting between checks, and gives up (false) once
// the limit has passed.
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit,
                 std::chrono::milliseconds poll, const std::function<void()>& whileWaiting);
