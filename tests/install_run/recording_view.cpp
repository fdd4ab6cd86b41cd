/*
 * Turns each repaint request into a snapshot of the status, the progress and the watched folder's
 * file names, and formats snapshots as text.
 */
#include "tests/install_run/recording_view.h"

#include <algorithm>

void RecordingView::Record(bool now) {
    Paint paint{status, progress, {}, now};
    std::error_code ignored;
    // A folder that cannot be opened leaves the list empty instead of throwing.
    if (!watched_.empty())
        for (const auto& entry : std::filesystem::directory_iterator(watched_, ignored))
            paint.watchedFiles.push_back(entry.path().filename().string());
    // Directory order is unspecified, so Paint's == needs sorted names.
    std::sort(paint.watchedFiles.begin(), paint.watchedFiles.end());
    paints.push_back(std::move(paint));
}

void PrintTo(const RecordingView::Paint& paint, std::ostream* out) {
    *out << '"' << paint.status << "\" at " << paint.progress << " with {";
    for (const std::string& file : paint.watchedFiles)
        *out << ' ' << file;
    *out << " }" << (paint.now ? " now" : " within a frame");
}
