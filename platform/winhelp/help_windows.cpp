/*
 * Carries out help requests with one window per file. Handle gets the window from OpenWindow,
 * which reuses a live one or reads the file into a new one, then shows the contents or runs the
 * macro and brings the window forward.
 */
#include "platform/winhelp/help_windows.h"

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/ui/qt_text.h"
#include "platform/winhelp/help_window.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> CanonicalFile(const fs::path& hostFile) {
    std::error_code error;
    const fs::path canonical = fs::canonical(hostFile, error);
    if (error || !fs::is_regular_file(canonical, error))
        return std::nullopt;
    return canonical;
}

} // namespace

void HelpWindows::Handle(const win::HelpRequest& request) {
    bool opened = false;
    HelpWindow* window = OpenWindow(request, opened);
    // A new window has no topic yet, so it gets the contents before a macro runs; a macro without
    // a usable jump then still leaves text on screen.
    if (request.command == win::HELP_CONTENTS || opened)
        window->ShowContents();
    if (request.command == win::HELP_COMMAND)
        window->RunMacro(request.macro);
    window->BringForward();
}

HelpWindow* HelpWindows::WindowFor(const fs::path& hostFile) const {
    const auto canonical = CanonicalFile(hostFile);
    if (!canonical)
        return nullptr;
    const auto found = windows_.find(*canonical);
    return found == windows_.end() ? nullptr : found->second.data();
}

std::size_t HelpWindows::OpenWindows() const {
    std::size_t open = 0;
    // Entries of closed windows stay in the map as null pointers, so its size would count too
    // many.
    for (const auto& [file, window] : windows_)
        open += window ? 1 : 0;
    return open;
}

HelpWindow* HelpWindows::OpenWindow(const win::HelpRequest& request, bool& opened) {
    const auto host = win::ToHostPath(request.helpFile);
    const auto canonical = host ? CanonicalFile(*host) : std::nullopt;
    if (!canonical)
        throw win::Failure("Cannot open file " + request.helpFile);
    // A new file gets a null entry here, which remains if Read raises; the next request then tries
    // again, as it does after a window was closed.
    QPointer<HelpWindow>& window = windows_[*canonical];
    opened = !window;
    if (opened) {
        // Without a backslash, npos + 1 wraps to 0 and the whole name is taken.
        const std::string name = request.helpFile.substr(request.helpFile.rfind('\\') + 1);
        window = new HelpWindow(HelpFile::Read(*canonical, request.helpFile), win::ToQt(name));
    }
    return window;
}
