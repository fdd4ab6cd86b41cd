#pragma once
// The product's Program Manager group: its names and command lines, the
// commands that make it, and the shortcut paths the uninstall log records.

#include "common/line_list.h"

#include <chrono>
#include <string>
#include <vector>

// The copy window's five hidden fields.
struct ProgramGroupFields {
    std::string Edit1; // group name: the chosen Start Menu folder
    std::string Edit2; // program item name: the product title
    std::string Edit3; // program item command line, in double quotes
    std::string Edit4; // uninstaller item name
    std::string Edit5; // uninstaller item command line, in double quotes
};

// The fields from the script (line 1 the chosen folder, line 2 the title,
// line 3 the main program) and the destination directory.
ProgramGroupFields MakeProgramGroupFields(const LineList& script, const std::string& destination);

// A group or item name as a parameter of a Program Manager command. A name
// holding a character of the command language ( , ( ) [ ] or a double
// quote) is put in double quotes, its own double quotes doubled, so that a
// typed name cannot end its command or add another; any other name is used
// as it is.
std::string CommandParameter(const std::string& name);

// The five commands that create the group and its two items.
std::vector<std::string> ProgramGroupCommands(const ProgramGroupFields& fields);

// The three uninstall log lines for the group: the program item's shortcut,
// the uninstaller item's shortcut and "+" with the group folder, all under
// the Windows directory's Start Menu.
std::vector<std::string> ProgramGroupLogLines(const std::string& windowsDirectory,
                                              const ProgramGroupFields& fields);

// Sends the commands to Program Manager over DDE (service and topic
// "PROGMAN"), starting it when it is not running and waiting up to startWait
// for it, and returns once it has carried them out. False when no
// conversation could be established, or Program Manager did not answer,
// for whatever reason.
bool SendToProgramManager(const std::vector<std::string>& commands,
                          std::chrono::milliseconds startWait);
