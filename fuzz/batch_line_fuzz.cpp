// Batch lines as the command interpreter reads them: words, quotes and the
// output redirection of any line, and labels searched in any script. No
// command is run.

#include "common/line_list.h"
#include "fuzz/fuzz_root.h"
#include "platform/command/batch_interpreter.h"
#include "platform/command/command_words.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitLines(AsText(data, size));
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const command::Redirected redirected = command::TakeRedirection(lines[at]);
        std::string_view rest = redirected.command;
        std::vector<std::string> words;
        for (std::string word = command::TakeWord(rest); !word.empty();
             word = command::TakeWord(rest))
            words.push_back(word);
        // Words joined again split into the same words.
        const std::string joined = command::JoinWords(words);
        std::string_view again = joined;
        for (const std::string& word : words)
            if (command::TakeWord(again) != word)
                std::abort();
        if (!words.empty())
            command::FindLabel(lines, words.back(), at);
    }
    return 0;
}
