// The main window's first activation: the lists with their counts, the shut
// drop box, the Help page, the settings; and what a missing settings file or
// a damaged catalogue shows.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

namespace {

class Startup : public LauncherFixture {
  protected:
    // Shows the main window, whose start-up shows a message box.
    void StartUnderAMessage(const QString& shown) {
        main.show();
        QApplication::setActiveWindow(&main);
        // shown is the caller's own string, filled by the handler it registered beforehand with
        // WhenModalShows. Waiting with QTest::qWait keeps events running, so the box can appear
        // and be answered. After five seconds the loop gives up, and the caller's check of the
        // text fails.
        const QDeadlineTimer deadline(5000);
        while (shown.isEmpty() && !deadline.hasExpired())
            QTest::qWait(10);
    }
};

// Reads the rows in the order displayed, so comparing the result checks the order of the list as
// well as its content.
QStringList Names(NameList* list) {
    QStringList names;
    for (int i = 0; i < list->Count(); ++i)
        names << list->model()->index(i, 0).data().toString();
    return names;
}

TEST_F(Startup, ShowsBothListsShutOnTheHelpPage) {
    // In the settings text a line with a colon names the setting and the next line holds its
    // value: C:\TESS comes back as the install directory, true as the ticked runclose.
    WriteFiles(kCatalogue, ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n");
    Start();
    EXPECT_EQ(main.PageControl1->tabText(0), "Dos files - 3");
    EXPECT_EQ(main.PageControl1->tabText(1), "Win files - 1");
    EXPECT_EQ(Names(main.doslist), QStringList({"Chess", "Chess II", "doom"}));
    EXPECT_EQ(Names(main.winlist), QStringList({"Write"}));
    EXPECT_EQ(main.doslist->ItemIndex(), -1);
    EXPECT_EQ(main.winlist->ItemIndex(), -1);
    EXPECT_EQ(main.height(), Tmain::kShutHeight);
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet5);
    EXPECT_EQ(Details(), "|||||");
    EXPECT_EQ(main.bar->value(), 100);
    EXPECT_TRUE(main.runclose->isChecked());
    EXPECT_EQ(main.session.InstallDirectory(), "C:\\TESS");
    // Ticking runclose while loading must not count as a change to the session.
    EXPECT_FALSE(main.session.changed);
}

TEST_F(Startup, RunsOnceNotAgainWhenTheWindowIsActivatedAgain) {
    WriteFiles();
    Start();
    // Emptying the catalogue on disk makes a second load visible: the list would drop from 3
    // entries to 0.
    TempRoot::writeFile(CatalogueFile(), "");
    // Another window has to take the activation first, otherwise main would still be active and
    // activating it would change nothing.
    windows.AboutBox.show();
    QApplication::setActiveWindow(&windows.AboutBox);
    windows.AboutBox.close();
    QApplication::setActiveWindow(&main);
    QTest::qWait(20);
    EXPECT_EQ(main.doslist->Count(), 3);
}

TEST_F(Startup, AMissingSettingsFileIsReportedWithTheCatalogueLoaded) {
    WriteFiles(kCatalogue, nullptr);
    QString shown;
    WhenModalShows([&](QWidget* box) {
        shown = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    StartUnderAMessage(shown);
    EXPECT_TRUE(shown.startsWith("Cannot open file C:\\WINDOWS\\tess.ini.\n\nThe Tessaline 95 is "
                                 "not installed on this root"))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/usr/share/vantorel/media/tessaline from the package."))
        << shown.toStdString();
    // The missing settings do not stop the catalogue from loading; the settings themselves stay
    // unticked and empty.
    EXPECT_EQ(main.doslist->Count(), 3);
    EXPECT_FALSE(main.runclose->isChecked());
    EXPECT_EQ(main.session.InstallDirectory(), "");
}

TEST_F(Startup, AnEmptyCatalogueCountsNoEntries) {
    WriteFiles(nullptr);
    Start();
    EXPECT_EQ(main.PageControl1->tabText(0), "Dos files - 0");
    EXPECT_EQ(main.PageControl1->tabText(1), "Win files - 0");
    // The bar has to reach its end even when there are no entries to advance it.
    EXPECT_EQ(main.bar->value(), 100);
}

TEST_F(Startup, ADamagedCatalogueIsReportedOnce) {
    WriteFiles("Doom\r\nD.EXE\r\nNONE\r\n \r\nHalf\r\n");
    QString shown;
    WhenModalShows([&](QWidget* box) {
        shown = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    StartUnderAMessage(shown);
    EXPECT_EQ(shown, "The catalogue C:\\WINDOWS\\games.ini is damaged from line 5 on: the entries "
                     "from that line on were not loaded.");
    EXPECT_EQ(Names(main.doslist), QStringList({"Doom"}));
}

} // namespace
