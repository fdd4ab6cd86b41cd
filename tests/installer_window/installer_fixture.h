#pragma once
// The installer's windows in a fresh root: installation media with a setup
// script in a folder of our choosing, the windows created in the program's
// order, and the error boxes that show up collected and answered.

#include "installer/windows/installer_windows.h"
#include "tests/support/temp_root.h"

#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTimer;
namespace win {
class DirectoryList;
}
class QWidget;

// Accepts every error box that shows while it lives and keeps its text.
class ErrorBoxes {
  public:
    ErrorBoxes();
    ~ErrorBoxes();
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    const QStringList& texts() const { return texts_; }

  private:
    std::unique_ptr<QTimer> poll_;
    QStringList texts_;
};

// The worked example's fixed lines and one file section.
std::vector<std::string> SampleScript();

class InstallerWindowTest : public RootTest {
  protected:
    InstallerWindowTest();

    // The host path of a Windows path (the folder need not exist).
    static std::filesystem::path Host(std::string_view windowsPath);
    static void MakeFolder(std::string_view windowsPath);
    // Writes setup.ini (lines joined by CR LF) into the folder and makes the
    // folder current, as a user starting the installer there would.
    void PutMedia(const std::vector<std::string>& lines, std::string_view folder = "C:\\SETUP");

    // Creates the windows, shows main and waits for its start-up filling;
    // returns the texts of the error boxes it showed.
    QStringList Start();

    // Answers the next modal window, which must be the folder picker, once
    // its activation has run.
    void WhenPickerShows(std::function<void(TOpen&)> answer);

    std::unique_ptr<InstallerWindows> windows;
    // Drive D: a folder of the root holding APPS and GAMES.
    std::filesystem::path driveD;
};

// Double-clicks the row of a directory list that ends with the name.
void DoubleClickRow(win::DirectoryList& dir, const QString& name);

// Text helpers for the Windows-1252 side.
std::string Text(const QString& text);
std::vector<std::string> Items(const class QComboBox& box);
