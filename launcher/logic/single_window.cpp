#include "launcher/logic/single_window.h"

#include "platform/dde.h"
#include "platform/failure.h"

#include <chrono>
#include <thread>

namespace {

constexpr char kService[] = "TESSALINE";
constexpr char kTopic[] = "TESSALINE";
// The one request: the execute text that DdeExecuteText makes of it,
// without its terminating NUL.
constexpr char kBringToFront[] = "[Activate]";

// How long a second start goes on asking: a window that has just taken the
// service may need a moment before it listens.
constexpr std::chrono::seconds kAnswerWait(10);
constexpr std::chrono::milliseconds kRetryPause(50);

// Asks the window that serves the service to come to the front; false when
// none takes the request.
bool AskRunningWindow() {
    win::DdeClientConv conversation;
    conversation.SetLink(kService, kTopic);
    return conversation.Connect() && conversation.ExecuteMacroLines({kBringToFront});
}

} // namespace

SingleWindow::Outcome SingleWindow::Claim(std::function<void()> bringToFront) {
    const std::string request = std::string(kBringToFront) + "\r\n";
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        try {
            server_ = win::DdeServer::Start(kService, kTopic,
                                            [request, bringToFront](const std::string& text) {
                                                if (text == request)
                                                    bringToFront();
                                            });
        } catch (const win::Failure& failure) {
            failure_ = failure.what();
            return Outcome::Failed;
        }
        if (server_)
            return Outcome::First;
        if (AskRunningWindow())
            return Outcome::Handed;
        // The serving window may have ended meanwhile, and the service be
        // free again, or not listen yet: both are asked once more.
        if (std::chrono::steady_clock::now() >= deadline)
            return Outcome::Unanswered;
        std::this_thread::sleep_for(kRetryPause);
    }
}
