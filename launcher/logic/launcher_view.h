#pragma once
// What the main window does for the start-up sequence and the exit routine.
// They drive the window only through this, so they run the same without Qt.

#include <string>

class LauncherView {
  public:
    virtual ~LauncherView() = default;

    // Shuts the drop box (the window's shut height) and brings the window
    // up to date on screen.
    virtual void ShowShut() = 0;
    // Shows the current entry: the search box, status panel 0, the current
    // name, the RUN and SETUP boxes and the lists' selections.
    virtual void ShowCurrent() = 0;
    // Brings the Help page to the front.
    virtual void ShowHelpPage() = 0;
    // Shows the catalogue's name lists afresh, with their counts in the tab
    // captions and no selection.
    virtual void ShowLists() = 0;
    // Paints the window at once; handles no input.
    virtual void RepaintNow() = 0;
    // The progress bar's position, 0 to 100.
    virtual void SetBar(int position) = 0;
    // The "Close on Run" box.
    virtual bool RunClose() const = 0;
    virtual void SetRunClose(bool checked) = 0;
    // Asks through the yes/no window; true only for "Yes".
    virtual bool AskYesNo(const std::string& question) = 0;
    // A message box with an OK button; returns once it has been closed.
    virtual void ShowMessage(const std::string& text) = 0;
};
