#pragma once
// The DOS setup program of ours (SETUP.COM, assembled with nasm) and the
// drive C it is recorded on, shared by the tests that run it from a shell
// and from the window.

#include "platform/processes.h"
#include "tests/processes/hello_programs.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

inline const std::filesystem::path kDosSetup =
    std::filesystem::path(VANTOREL_SETUP_RECORD_PROGRAMS) / "SETUP.COM";

// Why the DOS setup cannot run here; empty when it can.
inline std::string DosSetupMissing() {
    if (!std::filesystem::exists(kDosSetup))
        return "SETUP.COM was not built (nasm is missing)";
    return DosEngineMissing();
}

// Drive C as the user has it before the setup: the setup in C:\DISK, the
// files it changes and deletes, and the system programs a start puts in
// place.
inline void LayOutDosDrive(const std::filesystem::path& c) {
    std::filesystem::create_directories(c / "DISK");
    std::filesystem::copy_file(kDosSetup, c / "DISK/SETUP.COM");
    TempRoot::writeFile(c / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    TempRoot::writeFile(c / "CONFIG.SYS", "FILES=20\r\n");
    TempRoot::writeFile(c / "OLD.TXT", "old notes\r\n");
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
}

// The processes of a name whose parent is the process given, as pgrep
// finds them.
inline std::vector<pid_t> ChildrenOf(qint64 parent, const QString& command) {
    QProcess pgrep;
    pgrep.start("pgrep", {"-P", QString::number(parent), "-x", command});
    pgrep.waitForFinished();
    std::vector<pid_t> children;
    for (const QByteArray& line : pgrep.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            children.push_back(static_cast<pid_t>(line.toLong()));
    return children;
}
