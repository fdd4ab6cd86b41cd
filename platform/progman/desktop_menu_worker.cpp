/*
 * Callers only raise a counter under the lock; a single thread compares it with the count already
 * served and updates the menu outside the lock.
 */
#include "platform/progman/desktop_menu_worker.h"

#include "platform/progman/desktop_menu_update.h"

namespace progman {

DesktopMenuWorker::DesktopMenuWorker() {
    // Must precede the thread, whose updates supply no fonts for icons still undrawn.
    PrepareDesktopMenuIcons();
    thread_ = std::thread([this] { Serve(); });
}

DesktopMenuWorker::~DesktopMenuWorker() {
    {
        const std::lock_guard lock(guard_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DesktopMenuWorker::Request() {
    {
        const std::lock_guard lock(guard_);
        ++requested_;
    }
    wake_.notify_all();
}

void DesktopMenuWorker::Serve() {
    std::unique_lock lock(guard_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || requested_ > done_; });
        if (stopping_)
            return;
        // The run looks at the disk after every request made so far.
        const unsigned long covered = requested_;
        lock.unlock();
        UpdateDesktopMenu(win::DesktopMenuScope::ChangedGroups);
        lock.lock();
        // Not requested_: if it rose from 1 to 3 meanwhile, done_ becomes 1 and one more run
        // follows.
        done_ = covered;
    }
}

} // namespace progman
