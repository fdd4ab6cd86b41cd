/*
 * Composes a DOS batch file line by line, saves it at a fixed path and runs it minimised.
 * BuildBatchScript only fills the caller's list, WriteBatchScript also saves it, and
 * StartBatchScript runs whatever is on disk, so the saving must come first. The deletions are left
 * to the script because they include remove's own program file and the folder around it.
 */
#include "remove/logic/batch_script.h"

#include "platform/failure.h"
#include "platform/processes.h"
#include "remove/logic/uninstall_log.h"

#include <string>

namespace uninstall {
namespace {

std::string Quoted(std::string_view path) {
    return '"' + std::string(path) + '"';
}

// A quote inside a path would end the quoted argument early, and del, rd or deltree would take the
// rest as something else. Both paths are checked before batfile is cleared, so a failure leaves
// the list as it was.
void RequireQuotable(std::string_view path) {
    if (path.find('"') != std::string_view::npos)
        throw win::Failure("The folder " + std::string(path) +
                           " holds a double quote, so it cannot be removed safely");
}

} // namespace

// "c:\" gives true, "c:\games" and an empty path false. A folder spelled with a trailing backslash
// would count as a root too, so callers pass folders without one.
bool IsDriveRoot(std::string_view path) {
    return !path.empty() && path.back() == '\\';
}

void BuildBatchScript(LineList& batfile, std::string_view installDir, std::string_view groupFolder,
                      InstallDirRemoval removal) {
    RequireQuotable(installDir);
    RequireQuotable(groupFolder);
    // LeaveAlone is exempt because it does even less: KeepFolder still deletes the log.
    if (IsDriveRoot(installDir) && removal != InstallDirRemoval::LeaveAlone)
        removal = InstallDirRemoval::KeepFolder;
    const std::string folder = Quoted(installDir);
    const std::string program = Quoted(std::string(installDir) + "\\remove.exe");
    // The log would keep the folder from ever being empty.
    const std::string deleteLog =
        "del " + Quoted(std::string(installDir) + "\\" + std::string(kLogName));
    batfile.clear();
    batfile.add("@echo off");
    const bool waits =
        removal != InstallDirRemoval::RemoveLink && removal != InstallDirRemoval::LeaveAlone;
    if (waits) {
        // The del fails as long as the program file is in use, and the loop goes round until the
        // file is gone; cls wipes what del still shows despite >nul.
        batfile.add(":here");
        batfile.add("del " + program + " >nul");
        batfile.add("cls");
        batfile.add("if exist " + program + " goto here");
    }
    switch (removal) {
    case InstallDirRemoval::WholeTree:
        batfile.add("deltree /y " + folder);
        break;
    case InstallDirRemoval::OnlyWhenEmpty:
        batfile.add(deleteLog);
        // Plain rd refuses a folder that still holds something, so files the user keeps survive
        // this line.
        batfile.add("rd " + folder);
        break;
    case InstallDirRemoval::KeepFolder:
        batfile.add(deleteLog);
        break;
    case InstallDirRemoval::RemoveLink:
        batfile.add("del " + folder); // a link is deleted itself
        break;
    case InstallDirRemoval::LeaveAlone:
        break;
    }
    batfile.add("rd " + Quoted(groupFolder));
    // Must stay the last line: the interpreter reads the script from disk as it goes, and would
    // find nothing after this.
    batfile.add("del " + std::string(kBatchScriptPath));
}

void WriteBatchScript(LineList& batfile, std::string_view installDir, std::string_view groupFolder,
                      InstallDirRemoval removal) {
    BuildBatchScript(batfile, installDir, groupFolder, removal);
    batfile.saveToFile(kBatchScriptPath);
}

void StartBatchScript(ScriptWait wait) {
    win::STARTUPINFOA startupInfo;
    startupInfo.cb = 68;
    // Without this flag wShowWindow is ignored and the window would not start minimised.
    startupInfo.dwFlags = win::STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = win::SW_MINIMIZE;
    win::PROCESS_INFORMATION processInformation;
    if (!win::CreateProcessA(nullptr, kBatchScriptPath, nullptr, nullptr, false,
                             win::CREATE_SEPARATE_WOW_VDM, nullptr, "c:\\", startupInfo,
                             processInformation))
        return;
    if (wait == ScriptWait::UntilEnded)
        win::WaitForSingleObject(processInformation.hProcess, win::INFINITE);
    // Closing the handles does not end the script; when nobody waited, it simply runs on.
    win::CloseHandle(processInformation.hThread);
    win::CloseHandle(processInformation.hProcess);
}

} // namespace uninstall
