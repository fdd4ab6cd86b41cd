#include "installer/logic/copy_walk.h"

#include "installer/logic/install_copies.h"
#include "installer/logic/install_view.h"
#include "installer/logic/script_copies.h"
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
    const ScriptPlan plan = PlanScript(script, directories);
    for (const ScriptCopy& copy : plan.copies) {
        RequireNoStop(view);
        view.SetStatus("Copying file: " + script.at(copy.line));
        view.SetProgress(ProgressPosition(copy.line, script.count()));
        view.RepaintWithinFrame();
        const bool copied = copies.Copy(copy.source, copy.destination);
        if (copied)
            view.Record("Copied " + copy.source + " to " + copy.destination);
        un.add(copy.destination);
        if (!copied && FailedInTheWriting(copy.source, copy.destination))
            return {copy.targetPrefix, copy.destination};
    }
    return {plan.lastTargetPrefix, {}};
}
