/*
 * Carries out Program Manager transactions on group folders and shortcut files. RunTransaction
 * parses the text and passes each command to Execute, which finds the handler by name and reports
 * whether to go on. The handlers share current_, which outlives a transaction and which
 * CreateGroup or ShowGroup must set before an item command can work. They also share replaced_:
 * ReplaceItem puts a shortcut's path in, a successful AddItem takes it out, and what is left at
 * the end of the transaction is deleted.
 */
#include "platform/progman/program_groups.h"

#include "common/text_order.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/item_names.h"
#include "platform/processes.h"
#include "platform/shell_links.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace fs = std::filesystem;

namespace progman {
namespace {

constexpr std::string_view kLinkExtension = ".lnk";

bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

// Digits only, so a sign or an empty text makes it false. The cast is needed because isdigit is
// undefined for a negative char, which an ANSI letter above 127 can be.
bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// A show command's number; 0 (hide) for one too large to be any.
int ShowCommandNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// A parameter's text without its quotes; empty when it is not there.
std::string Parameter(const std::vector<std::string>& parameters, std::size_t index) {
    return index < parameters.size() ? Unquoted(parameters[index]) : std::string();
}

// A group or item name parameter made usable; empty when none is left.
std::string NameParameter(const std::vector<std::string>& parameters, std::size_t index) {
    return win::UsableItemName(Parameter(parameters, index));
}

// The text before the last backslash: a program's folder, with a drive
// root keeping its backslash.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string_view::npos)
        return {};
    // "C:\EDIT.EXE" gives "C:\", because "C:" alone would mean the drive's current folder;
    // "C:\APPS\EDIT.EXE" gives "C:\APPS".
    if (slash == 2 && path[1] == ':')
        return std::string(path.substr(0, 3));
    return std::string(path.substr(0, slash));
}

std::string BaseNameWithoutExtension(std::string_view path) {
    // The colon counts as a separator too, so "C:EDIT.EXE" gives "EDIT". A dot in first place
    // starts no extension and stays.
    const std::size_t slash = path.find_last_of("\\/:");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    return std::string(base);
}

} // namespace

std::string ProgramsFolder() {
    return win::RequireWindowsDirectory() + "\\Start Menu\\Programs";
}

std::string ProgramGroups::GroupFolder(std::string_view group) const {
    return ProgramsFolder() + "\\" + std::string(group);
}

// With current_ "Tools", the item "Edit" becomes "Tools\Edit.lnk" under the Programs folder.
// Callers check first that current_ is not empty, or the path would fall outside every group.
std::string ProgramGroups::ItemFile(std::string_view item) const {
    return GroupFolder(current_) + "\\" + std::string(item) + std::string(kLinkExtension);
}

void ProgramGroups::RunTransaction(std::string_view text) {
    // The destructor runs on each way out, so the replaced shortcuts are dealt with even when a
    // command fails and the loop returns early.
    struct Finish {
        ProgramGroups& groups;
        ~Finish() { groups.FinishReplacements(); }
    } finish{*this};
    for (const Command& command : ParseCommands(text).commands)
        if (!Execute(command))
            return;
}

void ProgramGroups::FinishReplacements() {
    for (const std::string& file : replaced_)
        win::DeleteFileA(file);
    // The set must start empty next time, or a later transaction would delete shortcuts that have
    // since been added again under the same names.
    replaced_.clear();
}

bool ProgramGroups::Execute(const Command& command) {
    using Handler = bool (ProgramGroups::*)(const std::vector<std::string>&);
    static const std::pair<std::string_view, Handler> kCommands[] = {
        {"CreateGroup", &ProgramGroups::CreateGroup}, {"ShowGroup", &ProgramGroups::ShowGroup},
        {"AddItem", &ProgramGroups::AddItem},         {"ReplaceItem", &ProgramGroups::ReplaceItem},
        {"DeleteItem", &ProgramGroups::DeleteItem},   {"DeleteGroup", &ProgramGroups::DeleteGroup},
    };
    if (SameText(command.name, "ExitProgman"))
        return true; // the stand-in stays for the user
    for (const auto& [name, handler] : kCommands)
        if (SameText(command.name, name))
            return (this->*handler)(command.parameters);
    return false;
}

bool ProgramGroups::CreateGroup(const std::vector<std::string>& parameters) {
    const std::string name = NameParameter(parameters, 0);
    if (name.empty())
        return false;
    const std::string folder = GroupFolder(name);
    if (!win::DirectoryExists(folder)) {
        // The Start Menu folders may be missing in a hand-made root.
        win::CreateDirectoryA(win::RequireWindowsDirectory() + "\\Start Menu");
        // Parents are made before the group's folder. Their results are ignored because they may
        // exist already; only the last call decides. A group that exists is not an error and just
        // becomes the current one.
        win::CreateDirectoryA(ProgramsFolder());
        if (!win::CreateDirectoryA(folder))
            return false;
    }
    current_ = name;
    return true;
}

bool ProgramGroups::ShowGroup(const std::vector<std::string>& parameters) {
    const std::string name = NameParameter(parameters, 0);
    // A show command alone ("ShowGroup(1)") shows the current group.
    const bool showsCurrent = parameters.size() == 1 && IsNumber(name);
    if (showsCurrent && current_.empty())
        return false;
    // A group whose name is a number can still be shown by adding a show command: ShowGroup(1,1)
    // has two parameters, so its first one is taken as a name.
    if (!showsCurrent) {
        if (name.empty() || !win::DirectoryExists(GroupFolder(name)))
            return false;
        current_ = name;
    }
    const std::string command = showsCurrent ? name : Parameter(parameters, 1);
    // ShowGroup(Tools,3) reports 3 for Tools, and ShowGroup(3) reports 3 for the current group. A
    // second parameter that is missing or not a number gives 1.
    if (onShow_)
        onShow_(current_, IsNumber(command) ? ShowCommandNumber(command) : 1);
    return true;
}

// AddItem(command line, name, icon path, icon index, x, y, default folder, ...)
bool ProgramGroups::AddItem(const std::vector<std::string>& parameters) {
    // The command line keeps its quotes: a quoted program is the program
    // even before its file exists.
    const auto parsed = win::ParseCommandLine(parameters.empty() ? "" : parameters[0]);
    if (current_.empty() || !parsed)
        return false;
    std::string name = NameParameter(parameters, 1);
    // Without a usable name the program gives it: "C:\APPS\EDIT.EXE" is added as "EDIT".
    if (name.empty())
        name = win::UsableItemName(BaseNameWithoutExtension(parsed->program));
    if (name.empty())
        return false;
    win::ShellLink link;
    link.targetPath = parsed->program;
    link.arguments = parsed->argumentText;
    link.workingDirectory = Parameter(parameters, 6);
    if (link.workingDirectory.empty())
        link.workingDirectory = FolderOf(parsed->program);
    link.description = name;
    // The same path is the shortcut to write and the key in replaced_. If it stayed in the set
    // after the write, FinishReplacements would delete the new shortcut.
    const std::string file = ItemFile(name);
    if (!win::WriteShellLink(file, link))
        return false;
    replaced_.erase(file); // the new shortcut has taken the old one's place
    return true;
}

// Only marks the shortcut. The path is built from the group current at this point, so the AddItem
// that is to take its place must run in the same group.
bool ProgramGroups::ReplaceItem(const std::vector<std::string>& parameters) {
    const std::string name = NameParameter(parameters, 0);
    if (current_.empty() || name.empty())
        return false;
    // Nothing to replace is fine: the next AddItem simply adds the item.
    replaced_.insert(ItemFile(name));
    return true;
}

bool ProgramGroups::DeleteItem(const std::vector<std::string>& parameters) {
    const std::string name = NameParameter(parameters, 0);
    // The tests come first so that no path is built without a group or a name.
    return !current_.empty() && !name.empty() && win::DeleteFileA(ItemFile(name));
}

bool ProgramGroups::DeleteGroup(const std::vector<std::string>& parameters) {
    const std::string name = NameParameter(parameters, 0);
    // This test matters: with an empty name the path would be the Programs folder itself, and
    // remove_all would take every group.
    if (name.empty())
        return false;
    const auto folder = win::ToHostPath(GroupFolder(name));
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error))
        return false;
    fs::remove_all(*folder, error);
    // Done even when the removal stopped partway, so later item commands fail until a group is
    // named again.
    if (SameText(current_, name))
        current_.clear();
    return !error;
}

std::vector<std::string> ListGroupItems(const fs::path& groupFolder) {
    std::vector<std::string> items;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(groupFolder, error)) {
        // Subfolders and files with other extensions are left out; "Edit.lnk" is listed as "Edit".
        // Sorting comes after the conversion, so the order is that of the ANSI names.
        if (item.is_regular_file(error) &&
            SameText(item.path().extension().string(), kLinkExtension))
            items.push_back(win::Utf8ToAnsi(item.path().stem().string()));
    }
    std::sort(items.begin(), items.end(), TextLess);
    return items;
}

} // namespace progman
