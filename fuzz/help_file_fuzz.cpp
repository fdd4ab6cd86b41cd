// Help files and their macros: any text parsed into topics or refused as
// over the limits, every topic found again by its id, every topic's text
// already as clean as the reader makes it, and any text read as macros.

#include "fuzz/fuzz_root.h"
#include "platform/winhelp/help_file.h"
#include "platform/winhelp/help_macros.h"
#include "platform/winhelp/topic_markup.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    ParseJumps(text);
    HelpFile file;
    try {
        file = HelpFile::Parse(text);
    } catch (const HelpFileTooComplex&) {
        return 0;
    }
    for (const HelpTopic& topic : file.topics()) {
        if (!file.Find(topic.id))
            std::abort();
        if (CleanTopicMarkup(topic.body) != topic.body)
            std::abort();
    }
    return 0;
}
