/*
 * Starts a child process without display variables, waits for it and returns its exit state and
 * both output streams as strings. The root reaches the child through VANTOREL_ROOT, the folder as
 * its working directory. A separate helper reads a directory tree into a map.
 */
#include "tests/shell/shell_program.h"

#include "tests/support/temp_root.h"

#include <QProcess>

namespace fs = std::filesystem;

ProgramRun RunProgram(const fs::path& program, const QStringList& arguments, const fs::path& root,
                      const fs::path& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(display);
    environment.insert("VANTOREL_ROOT", QString::fromStdString(root.string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    // An absolute path replaces the bin folder in this join; a bare name is taken inside it.
    process.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / program).string()),
                  arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(120000);
    // A crash becomes -1. The code counts only if finished is true, which a failed start or a
    // two-minute timeout prevents.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::map<std::string, std::string> FilesUnder(const fs::path& folder, const std::string& skipped) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), folder).string();
        if (relative == skipped) {
            // Without this the walk would still enter the folder, as the paths inside it differ
            // from skipped.
            it.disable_recursion_pending();
            continue;
        }
        // is_regular_file follows links, so they are ruled out first.
        if (!it->is_symlink() && it->is_regular_file())
            files[relative] = TempRoot::readFile(it->path());
    }
    return files;
}
