#pragma once
// What the copy window shows while the install run is under way. The run
// drives the window only through this, so it runs the same without Qt.

#include "platform/failure.h"

#include <string>

struct ProgramGroupFields;

class InstallView {
  public:
    virtual ~InstallView() = default;

    // The status line.
    virtual void SetStatus(const std::string& text) = 0;
    // The progress bar's position, 0 to 100.
    virtual void SetProgress(int position) = 0;
    // Paints the window at once, so that what was set shows before the run
    // goes on; handles no input. The run calls it before anything that may
    // take long: a wait, a message, the sync of the copies.
    virtual void RepaintNow() = 0;
    // The same, except that a paint is left out when the last one is less
    // than a screen frame old: the screen is never more than a frame behind,
    // and a walk over many small files does not pay a paint for each. A
    // view without frames paints every time.
    virtual void RepaintWithinFrame() { RepaintNow(); }
    // The Done button.
    virtual void SetDoneVisible(bool visible) = 0;
    // The five hidden fields of the program group.
    virtual void SetGroupFields(const ProgramGroupFields& fields) = 0;
    // A message box with an OK button; returns once the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // A line for the user's records of what the run did: one for each file
    // copied and one for each program group item asked of Program Manager.
    // The copy window keeps no records.
    virtual void Record(const std::string& /*line*/) {}
    // Whether the user asked the run to stop (Ctrl+C in a shell): the run
    // then stops before its next file and can be taken back.
    virtual bool StopRequested() const { return false; }
};

// Raises "The installation was stopped" when the user asked for that.
inline void RequireNoStop(const InstallView& view) {
    if (view.StopRequested())
        throw win::Failure("The installation was stopped");
}
