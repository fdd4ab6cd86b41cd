/*
 * Asks the help engine over DDE to show a help file's contents or run a macro in it. WinHelpA
 * checks its arguments, then HelpRequestLines turns the request into lines for the conversation.
 * ParseHelpRequest turns such text, parted by CR LF, back into a request.
 */
#include "platform/help.h"

#include "platform/dde.h"
#include "platform/drives.h"

#include <filesystem>

namespace win {
namespace {

constexpr const char* kService = "WINHELP";
constexpr const char* kContents = "contents";
constexpr const char* kCommand = "command";

// A lone CR or LF counts too, although SplitLines parts text only at the pair.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A final CR LF adds no empty line: "contents\r\na.hlp\r\n" gives two lines, as it does without
// the last pair.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    return lines;
}

} // namespace

std::vector<std::string> HelpRequestLines(const HelpRequest& request) {
    std::vector<std::string> lines{request.command == HELP_COMMAND ? kCommand : kContents,
                                   request.helpFile};
    if (request.command == HELP_COMMAND)
        lines.push_back(request.macro);
    return lines;
}

std::optional<HelpRequest> ParseHelpRequest(std::string_view text) {
    // The transaction's text may still carry its terminating NUL.
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    const std::vector<std::string> lines = SplitLines(text);
    HelpRequest request;
    // The line count must fit the command exactly, so a contents request with a third line is
    // refused.
    if (lines.size() == 2 && lines[0] == kContents)
        request.command = HELP_CONTENTS;
    else if (lines.size() == 3 && lines[0] == kCommand)
        request.command = HELP_COMMAND;
    else
        return std::nullopt;
    request.helpFile = lines[1];
    if (request.command == HELP_COMMAND)
        request.macro = lines[2];
    // "contents\r\n\r\n" gets this far, with two lines of which the second is empty.
    if (request.helpFile.empty())
        return std::nullopt;
    return request;
}

bool WinHelpA(const void* /*owner*/, std::string_view helpFile, UINT command,
              std::string_view macro) {
    if (command != HELP_CONTENTS && command != HELP_COMMAND)
        return false;
    // The engine runs in a directory of its own, so it gets the full path.
    const auto fullPath = GetFullPathNameA(helpFile);
    const auto host = fullPath ? ToHostPath(*fullPath) : std::nullopt;
    std::error_code error;
    // With the error code passed, a failed status query makes this false instead of throwing.
    if (!host || !std::filesystem::is_regular_file(*host, error))
        return false;
    // A macro is one line of the request.
    if (HasLineBreak(macro))
        return false;

    // The link is opened only after every check has passed, so a refused request never contacts
    // the engine.
    DdeClientConv conversation;
    conversation.SetLink(kService, kService);
    if (!conversation.OpenLink())
        return false;
    const HelpRequest request{command, *fullPath, std::string(macro)};
    return conversation.ExecuteMacroLines(HelpRequestLines(request));
}

} // namespace win
