/*
 * Setters only store the status and progress; a repaint turns them into one terminal line, redrawn
 * in place after a carriage return. lineDrawn_ tells whether that line is on screen: a message
 * erases it first, and the next RepaintWithinFrame then draws at once. With no terminal width
 * nothing is drawn, so the flag stays false and clearing writes nothing.
 */
#include "installer/logic/console_view.h"

#include "installer/logic/stop_signals.h"
#include "platform/ansi.h"

#include <algorithm>

namespace {

constexpr int kBarWidth = 20;
// A terminal shows no more than this often; drawing more would only cost.
constexpr auto kFrame = std::chrono::milliseconds(33);

} // namespace

std::string ProgressLine(int position, const std::string& status, int columns) {
    // The clamp also keeps both repeat counts and the padding below from going negative: 37 gives
    // 7 marks, 13 spaces and " 37%", while "100%" fills all four places.
    position = std::clamp(position, 0, 100);
    const int filled = position * kBarWidth / 100;
    std::string line = '[' + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ";
    const std::string percent = std::to_string(position) + '%';
    line += std::string(4 - percent.size(), ' ') + percent + ' ' + win::AnsiToUtf8(status);
    // The last column is left free: a terminal that wraps there would move
    // the next drawing down a line. Cut between characters, never inside one.
    std::size_t limit = static_cast<std::size_t>(std::max(columns - 1, 0));
    if (line.size() > limit) {
        // line[limit] is the first byte cut off; while it is a UTF-8 continuation byte, the cut
        // moves back to that character's lead byte.
        while (limit > 0 && (static_cast<unsigned char>(line[limit]) & 0xC0) == 0x80)
            --limit;
        line.resize(limit);
    }
    return line;
}

ConsoleView::ConsoleView(std::ostream& messages, int terminalColumns, std::ostream* log)
    : messages_(messages), columns_(terminalColumns), log_(log) {}

void ConsoleView::SetStatus(const std::string& text) {
    status_ = text;
}

void ConsoleView::SetProgress(int position) {
    progress_ = position;
}

void ConsoleView::RepaintNow() {
    if (columns_ <= 0)
        return;
    messages_ << '\r' << ProgressLine(progress_, status_, columns_) << "\x1b[K" << std::flush;
    lineDrawn_ = true;
    lastDrawn_ = std::chrono::steady_clock::now();
}

// A skipped drawing is not made up later; the stored values wait for the next repaint call.
void ConsoleView::RepaintWithinFrame() {
    if (!lineDrawn_ || std::chrono::steady_clock::now() - lastDrawn_ >= kFrame)
        RepaintNow();
}

void ConsoleView::SetDoneVisible(bool visible) {
    doneVisible_ = visible;
}

void ConsoleView::SetGroupFields(const ProgramGroupFields&) {}

void ConsoleView::ShowMessage(const std::string& text) {
    ClearLine();
    messages_ << win::AnsiToUtf8(text) << '\n' << std::flush;
    ++messagesShown_;
}

void ConsoleView::Record(const std::string& line) {
    if (log_)
        *log_ << win::AnsiToUtf8(line) << '\n' << std::flush;
}

void ConsoleView::Finish() {
    ClearLine();
}

void ConsoleView::ClearLine() {
    if (!lineDrawn_)
        return;
    messages_ << "\r\x1b[K" << std::flush;
    lineDrawn_ = false;
}

bool ConsoleView::StopRequested() const {
    return StopSignals::Received();
}
