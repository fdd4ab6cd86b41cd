// The unattended install from a shell, without a display: it writes byte
// for byte what the window's Install writes for the same media, the group
// included (Program Manager started without a window, ending when idle),
// appends its records to the log, and ends with the status that tells how
// the run went.

#include "installer/logic/item_names_check.h"
#include "installer/windows/installer_windows.h"
#include "platform/drives.h"
#include "platform/processes.h"
#include "tests/remove/installation_road.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct MediaCase {
    const char* name;
    const char* folder;      // under build/media
    const char* groupFolder; // the Start Menu folder the script names
    const char* productItem; // the title
};

void PrintTo(const MediaCase& media, std::ostream* out) {
    *out << media.name;
}

const MediaCase kMedia[] = {
    {"Sample", "sample", "Vantorel Sample", "Sample Product"},
    {"Tessaline", "tessaline", "The Tessaline 95", "The Tessaline 95"},
};

fs::path BuildMedia(const char* folder) {
    return fs::path(VANTOREL_BIN_DIR).parent_path() / "media" / folder;
}

// The media copied to C:\media of the root.
fs::path PutMedia(const TempRoot& root, const char* folder) {
    const fs::path media = root.driveC() / "media";
    fs::create_directories(media);
    for (const fs::directory_entry& file : fs::directory_iterator(BuildMedia(folder)))
        fs::copy_file(file.path(), media / file.path().filename());
    return media;
}

fs::path GroupFolder(const TempRoot& root, const MediaCase& media) {
    return root.driveC() / "WINDOWS/Start Menu/Programs" / media.groupFolder;
}

bool GroupMade(const TempRoot& root, const MediaCase& media) {
    const fs::path group = GroupFolder(root, media);
    return fs::exists(group / (std::string(media.productItem) + ".lnk")) &&
           fs::exists(group / (std::string(media.productItem) + " Uninstaller.lnk"));
}

// Installs with the window: start-up in C:\media, Install pressed, Done
// pressed once the run shows it. Returns the texts of the boxes it showed.
QStringList InstallWithTheWindow() {
    EXPECT_TRUE(win::SetCurrentDirectoryA(R"(C:\media)"));
    QStringList boxes;
    InstallerWindows windows;
    windows.main.show();
    QApplication::setActiveWindow(&windows.main);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.main));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->accept();
        } else if (modal == &windows.copyfiles && windows.copyfiles.Button1->isVisible()) {
            QTest::mouseClick(windows.copyfiles.Button1, Qt::LeftButton);
        }
    });
    answer.start(10);
    QTest::mouseClick(windows.main.Button2, Qt::LeftButton);
    return boxes;
}

// The files under the root with the copies' stamps cut to the paths they
// name: the inodes and times differ from one installation to another.
std::map<std::string, std::string> FilesWithStampedPaths(const TempRoot& root) {
    std::map<std::string, std::string> files = FilesUnder(root.driveC(), "media");
    for (auto& [name, bytes] : files) {
        if (!name.ends_with("unin.bak/written.ini"))
            continue;
        std::string paths;
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t end = bytes.find('\n', start);
            const std::string line = bytes.substr(start, end - start);
            if (line.find('\t') != std::string::npos)
                paths += line.substr(line.rfind('\t') + 1) + '\n';
            start = end == std::string::npos ? bytes.size() : end + 1;
        }
        bytes = paths;
    }
    return files;
}

class UnattendedInstall : public ::testing::TestWithParam<MediaCase> {};

TEST_P(UnattendedInstall, WritesWhatTheWindowWritesAndMakesTheGroupWithoutADisplay) {
    const MediaCase& media = GetParam();
    std::map<std::string, std::string> byWindow;
    {
        TempRoot root;
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        PutMedia(root, media.folder);
        const QStringList boxes = InstallWithTheWindow();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return GroupMade(root, media); }));
        byWindow = FilesWithStampedPaths(root);
    }

    TempRoot root;
    const fs::path mediaFolder = PutMedia(root, media.folder);
    const fs::path log = root.path() / "install.log";
    const ProgramRun run =
        RunProgram("installer", {"--unattended", "--log", QString::fromStdString(log.string())},
                   root.path(), mediaFolder);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Program Manager carries the commands out in its own time.
    ASSERT_TRUE(WaitFor([&] { return GroupMade(root, media); }));
    EXPECT_EQ(FilesWithStampedPaths(root), byWindow);

    // The log: a line per file copied, then one per group item.
    LineList script;
    script.loadFromFile(R"(C:\media\setup.ini)");
    const std::string destination = "c:\\program files" + script.at(0);
    const std::string logText = TempRoot::readFile(log);
    EXPECT_NE(logText.find("Copied C:\\media\\remove.exe to " + destination + "\\remove.exe\n"),
              std::string::npos)
        << logText;
    const std::string items = "Group item " + std::string(media.groupFolder) + '\\' +
                              media.productItem + ": \"" + destination + '\\' + script.at(3) +
                              "\"\nGroup item " + media.groupFolder + '\\' + media.productItem +
                              " Uninstaller: \"" + destination + "\\remove.exe\"\n";
    EXPECT_EQ(logText.substr(logText.size() - std::min(logText.size(), items.size())), items);

    // Program Manager, started without a window, ends by itself once idle
    // while its root stays.
    EXPECT_TRUE(WaitFor([&] { return !ProgramRunsOn("progman", root.path()); }, 60000));
    EXPECT_TRUE(fs::exists(root.path()));

    // A second run appends to the same log.
    const ProgramRun again =
        RunProgram("installer", {"--unattended", "--log", QString::fromStdString(log.string())},
                   root.path(), mediaFolder);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(TempRoot::readFile(log).substr(0, logText.size()), logText);
    EXPECT_GT(TempRoot::readFile(log).size(), logText.size());
}

INSTANTIATE_TEST_SUITE_P(Media, UnattendedInstall, ::testing::ValuesIn(kMedia),
                         [](const auto& info) { return std::string(info.param.name); });

// Refusals and failures: status 1, the design's message on standard error,
// and nothing installed when it is refused before the run.
struct RefusalCase {
    const char* name;
    QStringList arguments; // after --unattended; {root} and {media} are filled in
    std::string message;   // standard error, whole
    bool installed;        // whether the product's files are there afterwards
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class UnattendedInstallStatus : public RootTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UnattendedInstallStatus, EndsWithOneAndTheMessage) {
    const RefusalCase& refusal = GetParam();
    const fs::path media = PutMedia(root, "sample");
    fs::create_directories(root.driveC() / "empty");
    QStringList arguments = {"--unattended"};
    for (QString argument : refusal.arguments)
        arguments << argument.replace("{root}", QString::fromStdString(root.path().string()));
    const ProgramRun run = RunProgram("installer", arguments, root.path(), media);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    std::string message = refusal.message;
    if (const auto at = message.find("{root}"); at != std::string::npos)
        message.replace(at, 6, root.path().string());
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(fs::exists(root.driveC() / "program files/Vantorel Sample/sample.exe"),
              refusal.installed);
}

std::vector<RefusalCase> Refusals() {
    return {
        {"NoSetupScript",
         {"--source", "C:\\empty"},
         "Cannot open file C:\\empty\\setup.ini.\n",
         false},
        {"SourceMissing",
         {"--source", "{root}/drive_c/nowhere"},
         "The folder {root}/drive_c/nowhere cannot be entered.\n",
         false},
        // A host folder outside the drives is not shown as a path on Z:.
        {"SourceMissingOutsideTheDrives",
         {"--source", "/nonexistent"},
         "The folder /nonexistent cannot be entered.\n",
         false},
        {"SourceMissingAsWindowsPath",
         {"--source", "C:\\nowhere"},
         "The folder C:\\nowhere cannot be entered.\n",
         false},
        {"EmptyGroup", {"--group", ""}, "Please enter a Start Menu Folder\n", false},
        // The window's Setup Message, word for word.
        {"GroupProgramManagerWouldChange",
         {"--group", "A:B"},
         StartMenuFolderMessage("A:B") + '\n',
         false},
        {"LogNotWritable",
         {"--log", "{root}/drive_c"},
         "Cannot open file {root}/drive_c.\n",
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Refusals, UnattendedInstallStatus, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
