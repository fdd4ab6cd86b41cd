#pragma once
// The launcher's windows offscreen in a temporary root, with games.ini and
// tess.ini written into its Windows directory.

#include "launcher/windows/launcher_windows.h"
#include "tests/support/temp_root.h"

#include <QString>
#include <filesystem>
#include <string>

class NameList;

// Three DOS entries and one Windows entry; Chess comes before Chess II.
extern const char kCatalogue[];
extern const char kSettings[];

class LauncherFixture : public RootTest {
  protected:
    std::filesystem::path Windows() const { return root.driveC() / "WINDOWS"; }
    std::filesystem::path CatalogueFile() const { return Windows() / "games.ini"; }
    std::filesystem::path SettingsFile() const { return Windows() / "tess.ini"; }
    void WriteFiles(const char* catalogue = kCatalogue, const char* settings = kSettings) const;

    // Shows the main window and waits until its start-up has run.
    void Start();
    // Clicks the item at that position of a name list.
    static void ClickItem(NameList* list, int index);
    static void DoubleClickItem(NameList* list, int index);
    // Clicks a page's tab.
    void ClickTab(int index);
    // Answers the next yes/no question with "Yes" or "no", keeping it.
    void AnswerNextQuestion(bool yes);
    // Waits until the main window has hidden (closed); false when it has not.
    bool WaitUntilClosed();

    // What the drop box shows, in one string for a compact comparison:
    // search box | status panel 0 | progs | RUN | SETUP | last.
    std::string Details() const;

    LauncherWindows windows;
    Tmain& main = windows.main;
    QString askedQuestion;
};
