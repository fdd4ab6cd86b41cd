// The command interpreter stand-in. "command /C <command line>" runs one
// command line; a line that names a batch file runs that file. It opens no
// window and works in the directory it was started in.

#include "platform/command/batch_interpreter.h"
#include "platform/command/command_words.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || !command::SameWord(argv[1], "/c")) {
        std::cerr << "Usage: command /C <command line>\n";
        return 1;
    }
    command::BatchInterpreter interpreter(std::cout);
    // A batch path arrives as one word, blanks and all.
    if (argc == 3) {
        if (const auto batchFile = command::BatchFileNamed(argv[2])) {
            interpreter.RunBatchFile(*batchFile);
            return 0;
        }
    }
    std::string line;
    for (int at = 2; at < argc; ++at)
        line += std::string(at > 2 ? " " : "") + argv[at];
    interpreter.RunCommandLine(line);
    return 0;
}
