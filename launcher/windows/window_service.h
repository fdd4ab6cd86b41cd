#pragma once
// The launcher's one window per root, on the window's side: a start claims
// the root's window service before it opens its window, and the window that
// holds it comes to the front whenever a later start asks.

#include "launcher/logic/single_window.h"

#include <memory>
#include <optional>

class QSocketNotifier;
class Tmain;

class WindowService {
  public:
    WindowService();
    ~WindowService();
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    // The exit status with which this start ends (another window of this
    // root was asked to come up, or did not answer), or none when it opens
    // its window. Says on standard error what keeps it from opening one.
    std::optional<int> Claim();
    // Brings the window to the front for every later start, once the
    // application runs; nothing when the service could not be set up.
    void Serve(Tmain& window);

  private:
    SingleWindow single_;
    bool serving_ = false;
    Tmain* window_ = nullptr;
    std::unique_ptr<QSocketNotifier> requests_;
};
