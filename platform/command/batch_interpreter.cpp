#include "platform/command/batch_interpreter.h"

#include "common/line_list.h"
#include "platform/command/command_words.h"
#include "platform/command/delete_tree.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/kept_folders.h"

#include <chrono>
#include <thread>

namespace command {
namespace {

// A goto that jumps back is how batch files wait; the pause keeps such a
// loop from holding a processor busy.
constexpr auto kBackwardJumpPause = std::chrono::milliseconds(50);

// The size test comes first because size() - 4 would wrap around for a shorter name and make
// substr throw.
bool EndsWithBat(std::string_view name) {
    return name.size() >= 4 && SameWord(name.substr(name.size() - 4), ".bat");
}

// A dot in a folder name does not count: in "c:\my.dir\run" a backslash follows the last dot, so
// the name has no extension.
bool HasExtension(std::string_view name) {
    const auto dot = name.find_last_of('.');
    return dot != std::string_view::npos &&
           name.find_first_of("\\/:", dot) == std::string_view::npos;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string KeptMessage(win::KeptReason reason, std::string_view path) {
    return "Cannot delete " + win::DescribeKeptReason(reason) + ": " + std::string(path) + '\n';
}

} // namespace

// A stream without a buffer is in a failed state from the start, so everything written to
// discarded_ is dropped.
BatchInterpreter::BatchInterpreter(std::ostream& out) : out_(out), discarded_(nullptr) {}

// A goto has no script to move in here, so its label is ignored.
void BatchInterpreter::RunCommandLine(std::string_view line) {
    const Next next = ExecuteLine(line);
    if (next.batchFile)
        RunBatchFile(*next.batchFile);
}

void BatchInterpreter::RunBatchFile(std::string_view windowsPath) {
    std::string script = win::GetFullPathNameA(windowsPath).value_or(std::string(windowsPath));
    std::size_t next = 0;
    for (;;) {
        const auto bytes = win::ReadWholeFile(script);
        if (!bytes)
            return; // the script is gone: nothing is left to read
        const std::vector<std::string> lines = SplitLines(*bytes);
        if (next >= lines.size())
            return;
        // Moved on before the line runs, so a goto or a new script can simply overwrite next,
        // while current still tells FindLabel where the search starts.
        const std::size_t current = next++;
        const std::string_view line = TrimLeft(lines[current]);
        // Decided before the line runs, so "echo off" is itself still shown unless it starts with
        // '@'.
        if (echo_ && !line.empty() && line.front() != '@' && line.front() != ':')
            out_ << win::GetCurrentDirectoryA(261).value_or("") << '>' << line << '\n';

        const Next what = ExecuteLine(line);
        if (what.batchFile) {
            // Switching script inside the loop, rather than calling RunBatchFile again, keeps a
            // long chain of batch files from deepening the stack.
            script = *what.batchFile; // control passes on and does not come back
            next = 0;
        } else if (what.gotoLabel) {
            const auto target = FindLabel(lines, *what.gotoLabel, current);
            if (!target) {
                out_ << "Label not found\n";
                return;
            }
            if (*target <= current)
                std::this_thread::sleep_for(kBackwardJumpPause);
            // Goes on after the label line: a label at index 2 makes index 3 the next line.
            next = *target + 1;
        }
    }
}

BatchInterpreter::Next BatchInterpreter::ExecuteLine(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty() || line.front() == ':')
        return {};
    if (line.front() == '@')
        line = TrimLeft(line.substr(1));
    // Taken out before the command word is read, so ">nul del a.txt" works like "del a.txt >nul".
    // For an "if", it covers the command behind the condition too.
    const Redirected redirected = TakeRedirection(line);
    if (redirected.target.empty())
        return ExecuteCommand(redirected.command, out_);
    if (SameWord(redirected.target, "nul"))
        return ExecuteCommand(redirected.command, discarded_);
    // Output into files is not something the suite's scripts do.
    out_ << "File creation error\n";
    return {};
}

BatchInterpreter::Next BatchInterpreter::ExecuteCommand(std::string_view commandLine,
                                                        std::ostream& out) {
    std::string_view rest = commandLine;
    const std::string word = TakeWord(rest);
    if (word.empty() || SameWord(word, "cls") || SameWord(word, "rem"))
        return {};
    if (SameWord(word, "echo"))
        Echo(rest, out);
    else if (SameWord(word, "del") || SameWord(word, "erase"))
        Delete(rest, out);
    else if (SameWord(word, "rd") || SameWord(word, "rmdir"))
        RemoveDirectory(rest, out);
    else if (SameWord(word, "deltree"))
        DeleteTrees(rest, out);
    else if (SameWord(word, "if"))
        return ExecuteIf(rest, out);
    else if (SameWord(word, "goto")) {
        std::string label = TakeWord(rest);
        if (!label.empty() && label.front() == ':')
            label.erase(0, 1);
        // A bare "goto" passes on an empty label, which FindLabel never finds, so the script ends
        // with "Label not found".
        return {.gotoLabel = label, .batchFile = std::nullopt};
    } else if (auto batchFile = BatchFileNamed(word))
        return {.gotoLabel = std::nullopt, .batchFile = std::move(batchFile)};
    else
        out << "Bad command or file name\n";
    return {};
}

BatchInterpreter::Next BatchInterpreter::ExecuteIf(std::string_view rest, std::ostream& out) {
    std::string word = TakeWord(rest);
    const bool negated = SameWord(word, "not");
    if (negated)
        word = TakeWord(rest);
    // A missing "exist" and a missing path both leave path empty, so one test reports either. The
    // command is required even when the condition would turn out false.
    const std::string path = SameWord(word, "exist") ? TakeWord(rest) : std::string();
    if (path.empty() || TrimLeft(rest).empty()) {
        out << "Syntax error\n";
        return {};
    }
    // With "not" and no such file this is false != true, so the command runs. Its Next is returned
    // as is, which lets "if exist a.txt goto end" jump.
    if (win::FileExists(path) != negated)
        return ExecuteCommand(rest, out);
    return {};
}

void BatchInterpreter::Echo(std::string_view rest, std::ostream& out) {
    const std::string_view text = TrimLeft(rest);
    // The trimmed copy only decides which form of echo this is, so "off" with trailing blanks
    // still counts; printed text keeps its blanks.
    const std::string_view word = TrimRight(text);
    if (SameWord(word, "off"))
        echo_ = false;
    else if (SameWord(word, "on"))
        echo_ = true;
    else if (word.empty())
        out << "ECHO is " << (echo_ ? "on" : "off") << '\n';
    else
        out << text << '\n';
}

// The deletion is tried first, and only a failure asks whether the file exists, to choose between
// the two messages.
void BatchInterpreter::Delete(std::string_view rest, std::ostream& out) {
    const std::string path = TakeWord(rest);
    if (path.empty())
        out << "Required parameter missing\n";
    else if (!TakeWord(rest).empty())
        out << "Too many parameters\n";
    else if (!win::DeleteFileA(path))
        out << (win::FileExists(path) ? "Access denied\n" : "File not found\n");
}

void BatchInterpreter::RemoveDirectory(std::string_view rest, std::ostream& out) {
    const std::string path = TakeWord(rest);
    if (path.empty())
        out << "Required parameter missing\n";
    else if (const auto kept = win::KeptFolders::Now().WhyKept(path))
        out << KeptMessage(*kept, path);
    else if (!win::RemoveDirectoryA(path))
        out << "Invalid path, not directory,\nor directory not empty\n";
}

void BatchInterpreter::DeleteTrees(std::string_view rest, std::ostream& out) {
    bool confirmed = false;
    std::vector<std::string> paths;
    for (std::string word = TakeWord(rest); !word.empty(); word = TakeWord(rest)) {
        if (SameWord(word, "/y")) {
            confirmed = true;
        } else if (word.front() == '/') {
            out << "Invalid switch - " << word << '\n';
            return;
        } else {
            paths.push_back(word);
        }
    }
    if (paths.empty()) {
        out << "Required parameter missing\n";
        return;
    }
    // Without /Y deltree asks on the console, which this interpreter does
    // not have.
    if (!confirmed) {
        out << "Deltree needs /Y here\n";
        return;
    }
    for (const std::string& path : paths) {
        const DeleteTreeResult result = DeleteTree(path);
        switch (result.outcome) {
        case DeleteTreeOutcome::Deleted:
            out << "Deleting " << path << "...\n";
            break;
        case DeleteTreeOutcome::NotFound:
            break;
        case DeleteTreeOutcome::Kept:
            out << KeptMessage(*result.kept, path);
            break;
        case DeleteTreeOutcome::Failed:
            out << "Access denied\n";
            break;
        }
    }
}

// "setup" is looked up as "setup.bat", while "setup.exe" keeps its extension and is turned down by
// EndsWithBat.
std::optional<std::string> BatchFileNamed(std::string_view word) {
    const std::string name = HasExtension(word) ? std::string(word) : std::string(word) + ".bat";
    if (!EndsWithBat(name) || !win::FileExists(name))
        return std::nullopt;
    return win::GetFullPathNameA(name).value_or(name);
}

std::optional<std::size_t> FindLabel(const std::vector<std::string>& lines, std::string_view label,
                                     std::size_t from) {
    if (label.empty())
        return std::nullopt;
    // With five lines and from = 3 the order is 4, 0, 1, 2, 3, so of two equal labels the first
    // one after the goto wins.
    for (std::size_t step = 1; step <= lines.size(); ++step) {
        const std::size_t at = (from + step) % lines.size();
        std::string_view line = TrimLeft(lines[at]);
        if (line.empty() || line.front() != ':')
            continue;
        line.remove_prefix(1);
        if (SameWord(TakeWord(line), label))
            return at;
    }
    return std::nullopt;
}

} // namespace command
