/*
 * Runs a setup program between two readings of the drives, writes the difference as an uninstall
 * record, and keeps a list of entry names with their record folders so that a setup can be taken
 * back by name. StartRecordedSetup gathers the earlier state before the program starts, and
 * FinishRecordedSetup needs that same object to compare against. For a program that runs in Wine,
 * the prefix is settled before each reading of its registry. UndoSetup leaves the removal to a
 * separate uninstaller and drops the name from the list only when that one succeeds.
 */
#include "launcher/logic/recorded_setup.h"

#include "common/line_list.h"
#include "common/text_order.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/program_kind.h"
#include "platform/wine.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path KeptRecordsFile() {
    return win::RootDirectory() / "setups";
}

// A file that cannot be opened gives an empty text and no error, so the first setup kept needs no
// case of its own.
LineList ReadKeptRecords() {
    std::ifstream file(KeptRecordsFile(), std::ios::binary);
    LineList lines;
    lines.setText(std::string(std::istreambuf_iterator<char>(file), {}));
    return lines;
}

void WriteKeptRecords(const LineList& lines) {
    if (!win::ReplaceHostFile(KeptRecordsFile(),
                              [&](const win::BytePieces& write) { return write(lines.text()); }))
        throw win::Failure("Cannot create file " + win::Utf8ToAnsi(KeptRecordsFile().string()));
}

// The line of the latest record kept under the name.
std::optional<std::size_t> KeptLine(const LineList& lines, const std::string& name) {
    for (std::size_t line = lines.count(); line-- > 0;) {
        const std::string& text = lines.at(line);
        const std::size_t tab = text.find('\t');
        if (tab != std::string::npos && CompareText(text.substr(0, tab), name) == 0)
            return line;
    }
    return std::nullopt;
}

void KeepSetupRecord(const std::string& name, const std::string& folder) {
    LineList lines = ReadKeptRecords();
    // An older line of the same name stays. It is found again once the newer one is forgotten, so
    // repeated setups are undone latest first.
    lines.add(name + '\t' + folder);
    WriteKeptRecords(lines);
}

// Whether the command line starts a Windows program, which runs in Wine.
bool StartsWindowsProgram(std::string_view command) {
    // A command line that cannot be parsed, or a program without a host path, counts as not
    // Windows, and the Wine steps are left out.
    const auto parsed = win::ParseCommandLine(command);
    const auto file = parsed ? win::ToHostPath(parsed->program) : std::nullopt;
    return file && win::GetProgramKind(*file) == win::ProgramKind::Windows;
}

} // namespace

std::unique_ptr<StartedSetup>
StartRecordedSetup(const std::string& name, const std::string& setupFile, bool catchInterrupts) {
    auto started = std::make_unique<StartedSetup>();
    started->name = name;
    const auto start = SetupStartOf(setupFile);
    if (!start) {
        // Returning here leaves `copies` null, which tells FinishRecordedSetup that there is
        // nothing to wait for or compare.
        started->start = {false, "it has no setup program"};
        return started;
    }
    // A new prefix is made first, and a running one has ended: Wine's own
    // files are not the setup's.
    started->inWine = StartsWindowsProgram(start->commandLine);
    if (started->inWine) {
        win::SettleWinePrefix();
        started->registryBefore = ReadWineRegistry();
    }
    // The copies are built from the snapshot, so it comes first. Both must be complete before the
    // program starts, or its first writes would pass for the earlier state.
    started->before = TakeSnapshot();
    started->copies = std::make_unique<SetupCopies>(started->before);
    // Descendants that lose their parent are handed to this process from now on, so their end can
    // be waited for. This has to be in force before the setup can start any.
    BecomeSubreaper();
    if (catchInterrupts)
        started->interrupts.emplace();
    win::PROCESS_INFORMATION process;
    if (win::CreateProcessA(nullptr, start->commandLine, nullptr, nullptr, false,
                            start->creationFlags, nullptr, start->directory, start->startup,
                            process)) {
        started->start = {true, {}};
        // The process id serves as a host pid for WaitForSetupTree, and stays usable after the
        // handles are closed below.
        started->program = static_cast<pid_t>(process.dwProcessId);
        if (start->waitForInputIdle)
            win::WaitForInputIdle(process.hProcess, win::INFINITE);
        win::CloseHandle(process.hThread);
        win::CloseHandle(process.hProcess);
    } else {
        // Only `start` tells of the failure: `copies` is set and `program` stays 0, so
        // FinishRecordedSetup still compares the drives.
        started->start = {false, win::GetLastStartFailureA()};
    }
    return started;
}

RecordedSetup FinishRecordedSetup(StartedSetup& started) {
    RecordedSetup recorded;
    recorded.start = started.start;
    if (!started.copies)
        return recorded;
    // An engine that gave up at once may still have written something.
    recorded.end = WaitForSetupTree(started.program);
    // Held until the whole tree has ended, so that Ctrl+C goes to the setup as long as some of it
    // runs, and released before the record is written.
    started.interrupts.reset();
    // Wine processes that another program of the prefix started for the
    // setup end with its server.
    if (started.inWine)
        win::SettleWinePrefix();
    SetupCopies& copies = *started.copies;
    recorded.changes = CompareSnapshots(started.before, TakeSnapshot(), copies);
    if (started.inWine)
        recorded.registry = CompareRegistry(started.registryBefore, ReadWineRegistry());
    // Without changes no line is added to the kept list, so an older record under this name
    // remains the one that an undo takes.
    if (recorded.changes.empty() && recorded.registry.changes.empty())
        return recorded;
    // Comes before the registry part, which is written into the folder that this record names. A
    // setup that changed only the registry gets a record too.
    recorded.record = WriteSetupRecord(started.name, recorded.changes, copies);
    WriteRegistryRecord(recorded.registry, recorded.record->folder);
    if (started.inWine)
        recorded.record->registry = {recorded.registry.Count("added"),
                                     recorded.registry.Count("changed"),
                                     recorded.registry.Count("deleted")};
    // Last, because a failure raised while writing leaves this function first; the list then gains
    // no name for a record that is not complete.
    KeepSetupRecord(started.name, recorded.record->folder);
    return recorded;
}

RecordedSetup RunRecordedSetup(const std::string& name, const std::string& setupFile) {
    const std::unique_ptr<StartedSetup> started = StartRecordedSetup(name, setupFile, true);
    return FinishRecordedSetup(*started);
}

std::optional<std::string> KeptSetupRecord(const std::string& name) {
    const LineList lines = ReadKeptRecords();
    const auto line = KeptLine(lines, name);
    if (!line)
        return std::nullopt;
    const std::string& text = lines.at(*line);
    // KeptLine returns only lines that hold a tab, so the search succeeds. For the name GAME the
    // tab is at index 4 and the folder starts at 5.
    return text.substr(text.find('\t') + 1);
}

void ForgetSetupRecord(const std::string& name) {
    LineList lines = ReadKeptRecords();
    if (const auto line = KeptLine(lines, name)) {
        lines.remove(*line);
        WriteKeptRecords(lines);
    }
}

int UndoSetup(const std::string& name, std::ostream& out, std::ostream& err) {
    const auto folder = KeptSetupRecord(name);
    if (!folder) {
        err << "No recorded setup of " << win::AnsiToUtf8(name) << " is kept.\n";
        return 1;
    }
    std::error_code error;
    // The uninstaller beside this program: `remove` where the suite's
    // programs are installed, remove.exe in a folder that the installer
    // made.
    const fs::path programs = fs::read_symlink("/proc/self/exe", error).parent_path();
    // A second error code, because `exists` may overwrite the one from read_symlink, which is
    // still to be tested before the spawn.
    std::error_code missing;
    const fs::path remove =
        fs::exists(programs / "remove", missing) ? programs / "remove" : programs / "remove.exe";
    const std::string typed = win::AnsiToUtf8(*folder);
    std::vector<std::string> arguments = {remove.string(), "--unattended", "--folder", typed};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn has returned. The list ends with a null pointer, as the spawn requires.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The uninstaller writes its own messages, so text still buffered here goes out first to keep
    // the order.
    err << std::flush;
    out << std::flush;
    pid_t process = 0;
    if (error ||
        ::posix_spawn(&process, remove.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        err << "The uninstaller " << remove.string() << " cannot be started.\n";
        return 1;
    }
    int status = 0;
    // A signal can interrupt the wait while the uninstaller is still running, so the wait is then
    // taken up again.
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    // An uninstaller ended by a signal has no exit status and counts as failed.
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (exitStatus != 0) {
        err << "The setup of " << win::AnsiToUtf8(name)
            << " was not undone whole; its record stays in " << typed << ".\n";
        return 1;
    }
    ForgetSetupRecord(name);
    out << "Undid the setup of " << win::AnsiToUtf8(name) << ".\n";
    return 0;
}
