// The setup script as the installer reads it: any lines checked, the
// destination, the targets of its sections, the names of its file lines and
// the group's names, commands and log lines made from it. Nothing is copied.

#include "fuzz/fuzz_root.h"
#include "installer/logic/copy_walk.h"
#include "installer/logic/item_names_check.h"
#include "installer/logic/name_mapping.h"
#include "installer/logic/program_group.h"
#include "installer/logic/script_form.h"
#include "installer/logic/setup_script.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LineList ini;
    ini.setText(AsText(data, size));
    try {
        RequireSetupScript(ini, "C:\\SETUP\\setup.ini");
        StartMenuFolderMessage(ini.at(1));
        RequireUsableTitle(ini);
    } catch (const win::Failure&) {
        return 0; // refused at Install
    }
    const std::string destination = DefaultDestination(ini);
    const InstallDirectories directories{"C:\\SETUP", destination, "C:\\WINDOWS"};
    for (std::size_t line = 4; line < ini.count(); ++line) {
        const std::string& text = ini.at(line);
        if (!text.empty() && text.front() == ':')
            SectionTarget(std::string_view(text).substr(1), directories);
        else
            MapFileName(text);
    }
    const ProgramGroupFields fields = MakeProgramGroupFields(ini, destination);
    ProgramGroupCommands(fields);
    ProgramGroupLogLines("C:\\WINDOWS", fields);
    return 0;
}
