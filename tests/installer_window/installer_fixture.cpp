/*
 * Builds a temporary Windows-like root with media and a drive D, starts the installer's windows in
 * it and answers the modal windows they raise. A test writes the media with PutMedia, which also
 * makes its folder current, and then calls Start; the order matters because the windows take their
 * folder from the current directory. Modal windows block their caller, so answers are set up
 * beforehand: ErrorBoxes polls for message boxes, and WhenPickerShows waits for the folder picker.
 */
#include "tests/installer_window/installer_fixture.h"

#include "platform/drives.h"
#include "platform/ui/directory_list.h"
#include "platform/ui/qt_text.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

ErrorBoxes::ErrorBoxes() : poll_(std::make_unique<QTimer>()) {
    QObject::connect(poll_.get(), &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            texts_ << box->text();
            AcceptMessageBox(box);
        }
    });
    poll_->start(10);
}

// Defined here because the header only declares QTimer, and unique_ptr needs the full type to
// delete it.
ErrorBoxes::~ErrorBoxes() = default;

std::vector<std::string> SampleScript() {
    return {"\\Skyline", "Skyline",  "Skyline Pinball", "pinball.exe",
            "skyline",   ":install", "pinball.exe",     ""};
}

InstallerWindowTest::InstallerWindowTest() : driveD(root.path() / "d") {
    QCoreApplication::setApplicationName("installer");
    fs::create_directories(driveD / "APPS");
    fs::create_directories(driveD / "GAMES");
    root.mapDrive('D', driveD);
}

fs::path InstallerWindowTest::Host(std::string_view windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    // A path that cannot be mapped fails the test here but still yields an empty path, so the
    // caller goes on without an exception.
    EXPECT_TRUE(host.has_value()) << windowsPath;
    return host.value_or(fs::path());
}

void InstallerWindowTest::MakeFolder(std::string_view windowsPath) {
    fs::create_directories(Host(windowsPath));
}

void InstallerWindowTest::PutMedia(const std::vector<std::string>& lines, std::string_view folder) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    MakeFolder(folder);
    TempRoot::writeFile(Host(folder) / "setup.ini", bytes);
    ASSERT_TRUE(win::SetCurrentDirectoryA(folder));
}

QStringList InstallerWindowTest::Start() {
    // Must exist before the windows, so that it can answer boxes raised while they are created or
    // filled.
    ErrorBoxes errors;
    windows = std::make_unique<InstallerWindows>();
    windows->main.show();
    // The start-up filling runs inside main's first activation; an error box
    // it shows takes the activation and the offscreen platform does not give
    // it back, so the filling is over once main is active or once its error
    // boxes have been answered.
    QElapsedTimer waited;
    waited.start();
    while (!windows->main.isActiveWindow() &&
           (errors.texts().isEmpty() || QApplication::activeModalWidget())) {
        if (waited.elapsed() > 5000) {
            ADD_FAILURE() << "the main window never became active";
            break;
        }
        QTest::qWait(10);
    }
    return errors.texts();
}

// Matching the end of the text skips the indentation, and Qt ignores case here. The name must fit
// one row only: b would match both SUB and b and fail.
void DoubleClickRow(win::DirectoryList& dir, const QString& name) {
    const auto rows = dir.findItems(name, Qt::MatchEndsWith);
    ASSERT_EQ(rows.size(), 1) << name.toStdString();
    const QPoint centre = dir.visualItemRect(rows[0]).center();
    // A double click starts with the press of a first click.
    QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dir.viewport(), Qt::LeftButton, {}, centre);
}

void InstallerWindowTest::WhenPickerShows(std::function<void(TOpen&)> answer) {
    // The answer is captured by value because it runs after this function has returned.
    WhenModalShows([this, answer](QWidget* window) {
        ASSERT_EQ(window, &windows->Open);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        answer(windows->Open);
    });
}

std::string Text(const QString& text) {
    return win::FromQt(text);
}

std::vector<std::string> Items(const QComboBox& box) {
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i)
        items.push_back(Text(box.itemText(i)));
    return items;
}
