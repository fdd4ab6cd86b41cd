/*
 * Polls against a steady clock, which changes to the system time do not move; looking before
 * testing the deadline gives even a zero limit one look.
 */
#include "installer/logic/file_wait.h"

#include "platform/files.h"

#include <thread>

bool WaitForFile(const std::string& path, std::chrono::milliseconds limit,
                 std::chrono::milliseconds poll, const std::function<void()>& whileWaiting) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!win::FileExists(path)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        whileWaiting();
        std::this_thread::sleep_for(poll);
    }
    return true;
}
