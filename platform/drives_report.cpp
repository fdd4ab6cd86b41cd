/*
 * Tells the user about drives file lines that map no drive. Both Say functions build a message and
 * hand it to SayOnce, which drops repeats, remembers the message, writes it to standard error and
 * calls the handler. SetDrivesFileReport installs the handler and replays what was remembered, so
 * one that arrives late still gets the messages about the current file. The state they share is
 * one Said object, guarded by its mutex.
 */
#include "platform/drives_report.h"

#include "platform/ansi.h"
#include "platform/drives.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace win {
namespace {

// lines is keyed by file, line number and text, so a line that was edited or has moved is said
// again.
struct Said {
    std::mutex mutex;
    std::set<std::tuple<std::filesystem::path, std::size_t, std::string>> lines;
    std::vector<std::pair<std::filesystem::path, std::string>> messages; // by drives file
    DrivesFileReport report;
};

Said& AlreadySaid() {
    static Said said;
    return said;
}

} // namespace

void SetDrivesFileReport(DrivesFileReport report) {
    Said& said = AlreadySaid();
    const std::filesystem::path current = RootDirectory() / "drives";
    std::vector<std::string> earlier;
    {
        const std::lock_guard lock(said.mutex);
        said.report = std::move(report);
        for (const auto& [file, message] : said.messages)
            if (file == current)
                earlier.push_back(message);
    }
    for (const std::string& message : earlier)
        said.report(message);
}

namespace detail {

namespace {

void SayOnce(const std::filesystem::path& file, std::size_t number, const std::string& text,
             const std::string& message) {
    Said& said = AlreadySaid();
    // The handler is copied out and called after the lock is released: one that leads back here
    // would otherwise lock a mutex its own thread already holds.
    DrivesFileReport report;
    {
        const std::lock_guard lock(said.mutex);
        if (!said.lines.emplace(file, number, text).second)
            return;
        said.messages.emplace_back(file, message);
        report = said.report;
    }
    std::fprintf(stderr, "%s: %s.\n", program_invocation_short_name, AnsiToUtf8(message).c_str());
    if (report)
        report(message);
}

} // namespace

void SayMalformedDrivesLine(const std::filesystem::path& file, std::size_t number,
                            const std::string& text) {
    SayOnce(file, number, text,
            "Line " + std::to_string(number) + " of the drives file " + Utf8ToAnsi(file.string()) +
                " (\"" + Utf8ToAnsi(text) + "\") is not of the form X=folder and maps no drive");
}

void SayUnusableDrivesLine(const std::filesystem::path& file, std::size_t number,
                           const std::string& text, const std::string& failure) {
    SayOnce(file, number, text,
            "Line " + std::to_string(number) + " of the drives file " + Utf8ToAnsi(file.string()) +
                " (\"" + Utf8ToAnsi(text) + "\") maps no drive. " + Utf8ToAnsi(failure));
}

} // namespace detail
} // namespace win
