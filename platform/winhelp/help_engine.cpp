#include "platform/winhelp/help_engine.h"

#include "platform/help.h"
#include "platform/ui/handlers.h"

std::unique_ptr<HelpEngine> HelpEngine::Start() {
    std::unique_ptr<HelpEngine> engine(new HelpEngine);
    HelpWindows& windows = engine->windows_;
    engine->server_ =
        win::DdeServer::Start("WINHELP", "WINHELP", [&windows](const std::string& text) {
            // A request that is not one is ignored. A box shown from here would
            // run its event loop inside the server's handler.
            if (const auto request = win::ParseHelpRequest(text))
                win::RunHandlerShowingFailureLater([&] { windows.Handle(*request); });
        });
    if (!engine->server_)
        return nullptr;
    win::DdeServer& server = *engine->server_;
    engine->conversations_ =
        std::make_unique<QSocketNotifier>(server.WaitFd(), QSocketNotifier::Read);
    QObject::connect(engine->conversations_.get(), &QSocketNotifier::activated,
                     [&server] { win::RunHandler([&] { server.ProcessEvents(0); }); });
    return engine;
}
