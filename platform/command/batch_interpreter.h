#pragma once
// The command interpreter: runs batch files and single command lines with the
// meaning the Windows 95 family gives them, for the commands the suite's
// batch files use: echo, labels and goto, cls, del, if [not] exist, deltree
// /y, rd, and output discarded with ">nul". Every path is a Windows path.
// Any other command prints "Bad command or file name" and the script goes on.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace command {

class BatchInterpreter {
  public:
    // Messages and echoed lines go to out.
    explicit BatchInterpreter(std::ostream& out);

    // Runs one command line, as "command /C <line>" does. A line that names a
    // batch file runs that file.
    void RunCommandLine(std::string_view line);

    // Runs a batch file. The file is read afresh before every line, as
    // Windows reads batch files from disk line by line: once the script has
    // deleted itself there is nothing left to run.
    void RunBatchFile(std::string_view windowsPath);

  private:
    // What a command asks of the script that runs it.
    struct Next {
        std::optional<std::string> gotoLabel;
        std::optional<std::string> batchFile; // control passes to this file
    };

    Next ExecuteLine(std::string_view line);
    Next ExecuteCommand(std::string_view commandLine, std::ostream& out);
    Next ExecuteIf(std::string_view rest, std::ostream& out);
    void Echo(std::string_view rest, std::ostream& out);
    void Delete(std::string_view rest, std::ostream& out);
    void RemoveDirectory(std::string_view rest, std::ostream& out);
    void DeleteTrees(std::string_view rest, std::ostream& out);

    std::ostream& out_;
    std::ostream discarded_;
    bool echo_ = true;
};

// The full path of the batch file that a command word names (".bat" added
// when the word has no extension), or nullopt when there is none.
std::optional<std::string> BatchFileNamed(std::string_view word);

// The line of a label that goto looks for, searching forward from the line
// after `from` and then from the top, as the interpreter does; nullopt when
// no line holds it.
std::optional<std::size_t> FindLabel(const std::vector<std::string>& lines, std::string_view label,
                                     std::size_t from);

} // namespace command
