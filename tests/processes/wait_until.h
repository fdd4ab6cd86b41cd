#pragma once
// Bounded polling for tests that watch another process: checks a condition
// every few milliseconds until it holds or the deadline passes.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/temp_root.h"

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The content of a file once it exists (the writers rename it into place
// whole), or nullopt when it did not appear in time.
inline std::optional<std::string> WaitForFile(const std::filesystem::path& file) {
    if (!WaitUntil([&] { return std::filesystem::exists(file); }))
        return std::nullopt;
    return TempRoot::readFile(file);
}
