#pragma once
// Keeps the desktop's menu in step with the groups on a thread of its own,
// so that Program Manager's window neither waits for it at start nor stops
// while a large group is brought into the menu. Each request is a look at
// the groups: those changed since the menu last took them are reconciled.
// Requests made while one runs are served by one more run.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace progman {

class DesktopMenuWorker {
  public:
    // Made on the thread that owns the display (it draws the icons first).
    DesktopMenuWorker();
    // Waits for the run under way, if any; requests not yet begun are left.
    ~DesktopMenuWorker();
    DesktopMenuWorker(const DesktopMenuWorker&) = delete;
    DesktopMenuWorker& operator=(const DesktopMenuWorker&) = delete;

    void Request();

  private:
    void Serve();

    std::mutex guard_;
    std::condition_variable wake_;
    unsigned long requested_ = 0; // requests made
    unsigned long done_ = 0;      // requests that a finished run covered
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace progman
