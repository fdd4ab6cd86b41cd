#pragma once
// The help engine's service: the DDE server of service and topic "WINHELP"
// on the root, watched by the event loop, handing each request to the
// engine's windows. A help file that cannot be shown is reported in a box
// once the request has been dealt with, so the service goes on answering
// while the box is open.

#include "platform/dde_server.h"
#include "platform/winhelp/help_windows.h"

#include <QSocketNotifier>
#include <memory>

class HelpEngine {
  public:
    // Starts serving; null when another engine serves this root. Raises
    // Failure when the service cannot be set up.
    static std::unique_ptr<HelpEngine> Start();

    HelpWindows& windows() { return windows_; }

  private:
    HelpEngine() = default;

    HelpWindows windows_;
    std::unique_ptr<win::DdeServer> server_;
    std::unique_ptr<QSocketNotifier> conversations_;
};
