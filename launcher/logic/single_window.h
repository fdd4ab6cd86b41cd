#pragma once
// One launcher window per root. The window saves its whole catalogue at
// exit, so a second window on the same catalogue would write over whatever
// the first one saved. The first window serves a DDE service of its own on
// its root; a start that finds the service served asks that window to come
// to the front and ends instead of opening a second one, as a Windows
// program of its age brings its running copy up.

#include "platform/dde_server.h"

#include <functional>
#include <memory>
#include <string>

class SingleWindow {
  public:
    enum class Outcome {
        // This start opens the window and serves the service.
        First,
        // The running window was asked to come to the front.
        Handed,
        // A window holds the service but took no request in time.
        Unanswered,
        // The service could not be set up; the window runs without it.
        Failed,
    };

    // Serves the service, or, when a window of this root already serves it,
    // asks that window to come to the front. `bringToFront` runs for every
    // such request that a later start sends to this window.
    Outcome Claim(std::function<void()> bringToFront);

    // What the service waits on while it serves (First), and the handling of
    // whatever arrived there.
    int WaitFd() const { return server_->WaitFd(); }
    void ProcessRequests() { server_->ProcessEvents(0); }

    // Why the last Failed outcome failed.
    const std::string& Failure() const { return failure_; }

  private:
    std::unique_ptr<win::DdeServer> server_;
    std::string failure_;
};
