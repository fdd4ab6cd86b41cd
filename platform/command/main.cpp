// The command interpreter stand-in. "command /C <command line>" runs one
// command line; a line that names a batch file runs that file. It opens no
// window and works in the directory it was started in.

#include "platform/ansi.h"
#include "platform/command/batch_interpreter.h"
#include "platform/command/command_words.h"
#include "platform/options/program_options.h"

#include <QCommandLineParser>
#include <climits>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCommandLineParser parser;
    parser.addPositionalArgument("/C", "Run the command line that follows.", "/C <command line>");
    // The command line's own words are never options of the interpreter.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    win::ParseProgramArguments(parser, argc, argv,
                               "The command interpreter: runs one command line, or the batch file "
                               "it names, in the current directory.",
                               INT_MAX);
    if (argc < 3 || !command::SameWord(argv[1], "/c")) {
        std::cerr << "Usage: command /C <command line>\n";
        return 1;
    }
    // The host hands arguments over as UTF-8; the interpreter works in the
    // Windows code page.
    std::vector<std::string> words;
    for (int at = 2; at < argc; ++at)
        words.push_back(win::Utf8ToAnsi(argv[at]));

    // Each argument stays one word: a path with blanks keeps its quotes.
    command::BatchInterpreter(std::cout).RunCommandLine(command::JoinWords(words));
    return 0;
}
