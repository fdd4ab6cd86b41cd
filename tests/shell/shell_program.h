#pragma once
// A program (a name in the build's bin folder, or a path) run to its end as
// a shell would run it: on a root,
// in a folder, with no display at all (neither DISPLAY, WAYLAND_DISPLAY nor
// QT_QPA_PLATFORM), its output collected.

#include <QStringList>
#include <filesystem>
#include <map>
#include <string>

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::filesystem::path& program, const QStringList& arguments,
                      const std::filesystem::path& root, const std::filesystem::path& folder);

// Every regular file under a folder, by its path relative to it, with its
// bytes; links are left out, and so is the folder `skipped` names.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder,
                                              const std::string& skipped = {});
