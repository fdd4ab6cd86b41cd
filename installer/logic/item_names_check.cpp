/*
 * Both checks ask win::ItemNameProblem, whose empty answer means a usable name and whose other
 * answers complete the sentence built here. The folder's message is returned to the caller, while
 * a bad title throws.
 */
#include "installer/logic/item_names_check.h"

#include "installer/logic/setup_script.h"
#include "platform/failure.h"
#include "platform/item_names.h"

std::string StartMenuFolderMessage(std::string_view folder) {
    const std::string problem = win::ItemNameProblem(folder);
    if (problem.empty())
        return {};
    return "Please enter another Start Menu Folder: \"" + std::string(folder) + "\" " + problem +
           ".";
}

void RequireUsableTitle(const LineList& ini) {
    const std::string& title = ini.at(2);
    const std::string problem = win::ItemNameProblem(title);
    if (!problem.empty())
        throw win::Failure("Line 2 of " + std::string(SetupScriptName) + ", the title \"" + title +
                           "\" that names the Program Manager items, " + problem);
}
