// Help files and their macros: any text parsed into topics, every topic
// found again by its id, and any text read as macros.

#include "fuzz/fuzz_root.h"
#include "platform/winhelp/help_file.h"
#include "platform/winhelp/help_macros.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const HelpFile file = HelpFile::Parse(text);
    for (const HelpTopic& topic : file.topics())
        if (!file.Find(topic.id))
            std::abort();
    ParseJumps(text);
    return 0;
}
