#include "installer/logic/copy_walk.h"

#include "installer/logic/install_copies.h"
#include "installer/logic/install_view.h"
#include "installer/logic/name_mapping.h"
#include "platform/files.h"

std::string SectionTarget(std::string_view text, const InstallDirectories& directories) {
    if (text == "win")
        return directories.windows + '\\';
    if (text == "win\\system")
        return directories.windows + "\\system\\";
    if (text == "install")
        return directories.destination + '\\';
    return std::string(text);
}

namespace {

// The bar's position for line i of n: division first, in floating point,
// the fraction dropped.
int ProgressPosition(std::size_t line, std::size_t lineCount) {
    return static_cast<int>(static_cast<double>(line) / static_cast<double>(lineCount - 1) * 100.0);
}

bool IsThere(const std::string& path, bool asFolder) {
    const auto attributes = win::GetFileAttributesA(path);
    return attributes != win::INVALID_FILE_ATTRIBUTES &&
           ((attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0) == asFolder;
}

// Whether a failed copy failed in the writing: its source file and its
// destination folder are there. A missing source (the entries of a settings
// section) or a literal target folder that does not exist is passed over.
bool FailedInTheWriting(const std::string& source, const std::string& destination) {
    const std::size_t lastBackslash = destination.rfind('\\');
    const std::string folder =
        lastBackslash == std::string::npos ? "." : destination.substr(0, lastBackslash + 1);
    return IsThere(source, false) && IsThere(folder, true);
}

} // namespace

WalkResult WalkScript(const LineList& script, const InstallDirectories& directories, LineList& un,
                      InstallView& view, InstallCopies& copies) {
    bool copying = false;
    std::string sourcePrefix;
    std::string targetPrefix;
    for (std::size_t i = 4; i < script.count(); ++i) {
        const std::string& line = script.at(i);
        if (line.empty()) {
            copying = false;
            continue;
        }
        if (copying) {
            RequireNoStop(view);
            const std::string destination = targetPrefix + MapFileName(line);
            view.SetStatus("Copying file: " + line);
            view.SetProgress(ProgressPosition(i, script.count()));
            view.RepaintWithinFrame();
            const std::string source = sourcePrefix + line;
            const bool copied = copies.Copy(source, destination);
            if (copied)
                view.Record("Copied " + source + " to " + destination);
            un.add(destination);
            if (!copied && FailedInTheWriting(source, destination))
                return {targetPrefix, destination};
        }
        if (line.front() == ':') {
            targetPrefix = SectionTarget(std::string_view(line).substr(1), directories);
            sourcePrefix = directories.source + '\\';
            copying = true;
        }
    }
    return {targetPrefix, {}};
}
