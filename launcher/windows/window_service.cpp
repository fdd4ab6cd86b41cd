/*
 * Ties the per-root claim to the main window: Claim decides whether this start goes on, and Serve,
 * called after it with the window, watches the claim's descriptor so that requests from later
 * starts are processed and raise that window.
 */
#include "launcher/windows/window_service.h"

#include "launcher/windows/main_window.h"
#include "platform/ui/handlers.h"

#include <QSocketNotifier>
#include <iostream>

WindowService::WindowService() = default;
WindowService::~WindowService() = default;

std::optional<int> WindowService::Claim() {
    // The claim is made before there is a window; until Serve sets the pointer, a request raises
    // nothing.
    switch (single_.Claim([this] {
        if (window_)
            window_->BringToFront();
    })) {
    case SingleWindow::Outcome::First:
        serving_ = true;
        return std::nullopt;
    case SingleWindow::Outcome::Handed:
        return 0;
    case SingleWindow::Outcome::Unanswered:
        std::cerr << "launcher: a launcher window of this root holds its catalogue but does not "
                     "answer; close it and try again.\n";
        return 1;
    case SingleWindow::Outcome::Failed:
        std::cerr << "launcher: " << single_.Failure()
                  << "; a later start on this root cannot bring this window up, and waits "
                     "until it has ended.\n";
        // The window still opens, but serving_ stays false, so Serve installs no notifier.
        return std::nullopt;
    }
    return 1;
}

void WindowService::Serve(Tmain& window) {
    window_ = &window;
    if (!serving_)
        return;
    requests_ = std::make_unique<QSocketNotifier>(single_.WaitFd(), QSocketNotifier::Read);
    QObject::connect(requests_.get(), &QSocketNotifier::activated,
                     [this] { win::RunHandler([this] { single_.ProcessRequests(); }); });
}
