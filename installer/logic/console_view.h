#pragma once
// The install run's view in a shell. Every message that the copy window
// shows in a box goes to the message stream, and the run goes on as the
// box's OK lets it. On a terminal the status and the progress show as one
// line, drawn again in place; elsewhere nothing but the messages is written.
// Records go to the log stream when there is one.

#include "installer/logic/install_view.h"

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

class ConsoleView : public InstallView {
  public:
    // terminalColumns: the width of the terminal that the message stream
    // writes to, 0 when it is none.
    ConsoleView(std::ostream& messages, int terminalColumns, std::ostream* log);

    void SetStatus(const std::string& text) override;
    void SetProgress(int position) override;
    void RepaintNow() override;
    void RepaintWithinFrame() override;
    void SetDoneVisible(bool visible) override;
    void SetGroupFields(const ProgramGroupFields& fields) override;
    void ShowMessage(const std::string& text) override;
    void Record(const std::string& line) override;
    // Ctrl+C or SIGTERM came while a StopSignals lives.
    bool StopRequested() const override;

    // Ends the progress line, so that the shell's prompt starts on a line of
    // its own.
    void Finish();

    bool DoneVisible() const { return doneVisible_; }
    std::size_t MessagesShown() const { return messagesShown_; }

  private:
    void ClearLine();

    std::ostream& messages_;
    const int columns_;
    std::ostream* log_;
    std::string status_;
    int progress_ = 0;
    bool lineDrawn_ = false;
    bool doneVisible_ = false;
    std::size_t messagesShown_ = 0;
    std::chrono::steady_clock::time_point lastDrawn_;
};

// The progress line for a terminal of the given width: a bar of the
// position (0 to 100), the percentage and the status, cut to fit.
std::string ProgressLine(int position, const std::string& status, int columns);
