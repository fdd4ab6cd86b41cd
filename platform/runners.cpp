/*
 * Finds the host program that runs a kind of program, and words the messages for when there is
 * none or it ends badly. FindRunner makes sure the runners file exists, reads the engine's name
 * from it and resolves that name through PATH or against the root. WhyRunnerIsMissing reads the
 * file again and follows the same branches to tell which step failed. The last two functions only
 * turn an engine's output and wait status into text.
 */
#include "platform/runners.h"

#include "common/text_order.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/root_files.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

constexpr const char* kRunnersFile = "runners";

// The engine named for a kind; a later line wins, as in the drives file.
std::string EngineName(const fs::path& root, std::string_view kind) {
    std::ifstream in(root / kRunnersFile, std::ios::binary);
    std::string engine;
    std::string line;
    while (std::getline(in, line)) {
        // The default file has CRLF line ends, and getline removes only the LF; a CR left on would
        // become part of the engine's name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        // Lines without an equals sign are skipped. An empty value counts: "DOS=" after
        // "DOS=dosbox" leaves DOS with no engine.
        if (equals != std::string::npos && CompareText(line.substr(0, equals), kind) == 0)
            engine = line.substr(equals + 1);
    }
    return engine;
}

bool IsRunnable(const fs::path& file) {
    std::error_code error;
    // Directories usually have execute permission too, so access alone would accept them. The
    // error_code form makes a missing file a plain false instead of an exception.
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<fs::path> SearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // An empty PATH entry, which a shell takes as the current directory, is passed over.
        if (!folder.empty() && IsRunnable(fs::path(folder) / name))
            return fs::path(folder) / name;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindRunner(std::string_view kind) {
    const fs::path root = RootDirectory();
    WriteDefaultFile(root / kRunnersFile, "DOS=dosbox\r\nWINDOWS=wine\r\n");
    const std::string engine = EngineName(root, kind);
    if (engine.empty())
        return std::nullopt;
    if (engine.find('/') == std::string::npos)
        return SearchPath(engine);
    const fs::path file = root / engine; // an absolute path replaces root
    if (!IsRunnable(file))
        return std::nullopt;
    return file;
}

namespace {

// The reason in host text (UTF-8), since it names host paths.
std::string WhyMissing(std::string_view kind, std::string_view engine, std::string_view package) {
    const fs::path file = RootDirectory() / kRunnersFile;
    // Read afresh, so the message describes the file as it is now, not as an earlier FindRunner
    // saw it.
    const std::string named = EngineName(RootDirectory(), kind);
    const std::string install = "sudo apt install " + std::string(package);
    if (named.empty())
        return file.string() + " names no engine for " + std::string(kind) +
               " programs: add a line " + std::string(kind) + "=" + std::string(package) +
               " and install " + std::string(engine) + " (" + install + ")";
    if (named.find('/') == std::string::npos)
        return std::string(engine) + " is not installed (\"" + named +
               "\" is not found in PATH): " + install + ", or name another engine in " +
               file.string();
    return "the engine " + (RootDirectory() / named).string() + " that " + file.string() +
           " names for " + std::string(kind) +
           " programs is not there or cannot be run: correct that line, or install " +
           std::string(engine) + " (" + install + ") and name it there as " + std::string(package);
}

} // namespace

std::string WhyRunnerIsMissing(std::string_view kind, std::string_view engine,
                               std::string_view package) {
    return Utf8ToAnsi(WhyMissing(kind, engine, package));
}

std::string EngineOutputText(std::string_view output) {
    constexpr std::size_t kLongest = 400;
    std::string text;
    for (const char c : output) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // blanks, losing accented letters.
        const bool blank = static_cast<unsigned char>(c) < ' ' || c == 0x7F || c == ' ';
        if (!blank)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // The message that quotes the text ends with its own full stop.
    if (text.ends_with('.'))
        text.pop_back();
    // Cut last, so the limit applies to squeezed text; the dots come on top, giving at most 403
    // bytes.
    if (text.size() > kLongest)
        text = "..." + text.substr(text.size() - kLongest);
    return text;
}

std::string HowItEnded(int waitStatus) {
    // The exit status means something only for a process that exited by itself, so the signal is
    // tested first.
    if (WIFSIGNALED(waitStatus))
        return "signal " + std::to_string(WTERMSIG(waitStatus));
    return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

} // namespace win
