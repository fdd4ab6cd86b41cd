/*
 * Closes the log in the caller's own list, which keeps the added line after the call, then writes
 * it out.
 */
#include "installer/logic/uninstall_log.h"

std::string UninstallLogPath(const std::string& destination) {
    return destination + "\\unin.ini";
}

void SaveUninstallLog(LineList& un, const std::string& lastTargetPrefix,
                      const std::string& destination) {
    un.add(':' + lastTargetPrefix);
    un.saveToFile(UninstallLogPath(destination));
}
