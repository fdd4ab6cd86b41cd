// Program Manager's command language: any text parsed, and the names in
// its parameters made usable by the one rule for names.

#include "fuzz/fuzz_root.h"
#include "platform/item_names.h"
#include "platform/progman/progman_commands.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const progman::ParsedCommands parsed = progman::ParseCommands(AsText(data, size));
    for (const progman::Command& command : parsed.commands) {
        if (command.name.empty())
            std::abort();
        for (const std::string& parameter : command.parameters) {
            const std::string usable = win::UsableItemName(progman::Unquoted(parameter));
            // A usable name passes the check unchanged.
            if (!usable.empty() && !win::ItemNameProblem(usable).empty())
                std::abort();
        }
    }
    return 0;
}
