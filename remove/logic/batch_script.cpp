#include "remove/logic/batch_script.h"

#include "platform/failure.h"
#include "platform/processes.h"

#include <string>

namespace uninstall {
namespace {

std::string Quoted(std::string_view path) {
    return '"' + std::string(path) + '"';
}

void RequireQuotable(std::string_view path) {
    if (path.find('"') != std::string_view::npos)
        throw win::Failure("The folder " + std::string(path) +
                           " holds a double quote, so it cannot be removed safely");
}

bool IsDriveRoot(std::string_view path) {
    return !path.empty() && path.back() == '\\';
}

} // namespace

void BuildBatchScript(LineList& batfile, std::string_view installDir,
                      std::string_view groupFolder) {
    RequireQuotable(installDir);
    RequireQuotable(groupFolder);
    const std::string program = Quoted(std::string(installDir) + "\\remove.exe");
    batfile.clear();
    batfile.add("@echo off");
    batfile.add(":here");
    batfile.add("del " + program + " >nul");
    batfile.add("cls");
    batfile.add("if exist " + program + " goto here");
    if (!IsDriveRoot(installDir))
        batfile.add("deltree /y " + Quoted(installDir));
    batfile.add("rd " + Quoted(groupFolder));
    batfile.add("del " + std::string(kBatchScriptPath));
}

void WriteBatchScript(LineList& batfile, std::string_view installDir,
                      std::string_view groupFolder) {
    BuildBatchScript(batfile, installDir, groupFolder);
    batfile.saveToFile(kBatchScriptPath);
}

void StartBatchScript() {
    win::STARTUPINFOA startupInfo;
    startupInfo.cb = 68;
    startupInfo.dwFlags = win::STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = win::SW_MINIMIZE;
    win::PROCESS_INFORMATION processInformation;
    if (!win::CreateProcessA(nullptr, kBatchScriptPath, nullptr, nullptr, false,
                             win::CREATE_SEPARATE_WOW_VDM, nullptr, "c:\\", startupInfo,
                             processInformation))
        return;
    win::CloseHandle(processInformation.hThread);
    win::CloseHandle(processInformation.hProcess);
}

} // namespace uninstall
