#include "installer/logic/program_group.h"

#include "platform/dde.h"

#include <exception>

ProgramGroupFields MakeProgramGroupFields(const LineList& script, const std::string& destination) {
    ProgramGroupFields fields;
    fields.Edit1 = script.at(1);
    fields.Edit2 = script.at(2);
    fields.Edit3 = '"' + destination + '\\' + script.at(3) + '"';
    fields.Edit4 = script.at(2) + " Uninstaller";
    fields.Edit5 = '"' + destination + "\\remove.exe\"";
    return fields;
}

std::string CommandParameter(const std::string& name) {
    if (name.find_first_of(",()[]\"") == std::string::npos)
        return name;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::vector<std::string> ProgramGroupCommands(const ProgramGroupFields& fields) {
    const std::string group = CommandParameter(fields.Edit1);
    const std::string program = CommandParameter(fields.Edit2);
    const std::string uninstaller = CommandParameter(fields.Edit4);
    return {
        "[CreateGroup(" + group + ")]",
        "[ShowGroup(1)]",
        "[ReplaceItem(" + program + ")]",
        "[AddItem(" + fields.Edit3 + "," + program + ")]",
        "[AddItem(" + fields.Edit5 + "," + uninstaller + ")]",
    };
}

std::vector<std::string> ProgramGroupLogLines(const std::string& windowsDirectory,
                                              const ProgramGroupFields& fields) {
    const std::string folder = windowsDirectory + "\\Start Menu\\Programs\\" + fields.Edit1 + '\\';
    return {folder + fields.Edit2 + ".lnk", folder + fields.Edit4 + ".lnk", '+' + folder};
}

namespace {

// Ample for a Program Manager that has a large Start Menu to bring into the
// desktop's menu after the change.
constexpr std::chrono::minutes kProgramManagerAnswer{2};

} // namespace

bool SendToProgramManager(const std::vector<std::string>& commands,
                          std::chrono::milliseconds startWait) {
    // Whatever goes wrong on the way counts as a conversation that failed:
    // the run must go on to write the uninstall log and the settings file.
    try {
        win::DdeClientConv conversation;
        conversation.SetLink("PROGMAN", "PROGMAN");
        if (!conversation.OpenLink(startWait))
            return false;
        // Program Manager ends the conversation once it has carried the
        // commands out, so the group is on disk when the install goes on.
        // Whether it accepted them is not reported.
        return conversation.ExecuteMacroLines(commands) &&
               conversation.CloseLinkWhenServed(kProgramManagerAnswer);
    } catch (const std::exception&) {
        return false;
    }
}
