#pragma once
// The one way a window's handlers run. A failure raised inside a handler
// stops that handler and is shown by the program's general error handler:
// the message and a full stop, in an error box with the stop icon, titled
// with the program's name. The program then goes on.

#include <QObject>
#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace win {

// Shows the general error box for a failure's message.
void ShowFailure(const std::string& message);

// From now on failures go to standard error (the program's name, the
// message and a full stop) instead of a box: for a program that runs
// without a display, where no one could close the box.
void ShowFailuresOnStandardError();

// Shows the general error box once the event loop has control again, after
// the boxes queued before it, one at a time: for a failure inside a handler
// that must not run an event loop of its own, such as a DDE server's,
// whose service would stall until the box was closed.
void ShowFailureLater(const std::string& message);

// Runs one handler under the general error handler.
template <typename Handler> void RunHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        ShowFailure(failure.what());
    }
}

// Runs one handler whose failure is shown later (see ShowFailureLater).
template <typename Handler> void RunHandlerShowingFailureLater(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        ShowFailureLater(failure.what());
    }
}

// Connects a signal to a handler that runs under the general error handler.
// Handler arguments from the signal are passed on.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, QObject* context,
                                       Handler handler) {
    // The constraint lets Qt pass only the signal arguments the handler takes.
    return QObject::connect(
        sender, signal, context,
        [handler]<typename... Args>(Args &&
                                    ... args) requires std::invocable<const Handler&, Args...> {
            RunHandler([&] { handler(std::forward<Args>(args)...); });
        });
}

} // namespace win
