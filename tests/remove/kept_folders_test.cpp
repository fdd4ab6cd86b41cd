// Installations whose folder must not go, run with the real programs as a
// shell runs them (no display): a product installed into the Windows
// directory, one whose folder is a link to a folder of the user's, one that
// holds another installation, and what the commands leave when they end:
// the group and the desktop's menu are there when the install returns, and
// gone when the removal returns. Files of the user's that a script's file
// line names: the catalogue is never replaced, and any other file comes
// back after the removal.

#include "common/text_order.h"
#include "platform/dde.h"
#include "platform/desktop_menu.h"
#include "tests/remove/installation_road.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of the user's beside the root (not inside it, where it would be
// the root's own data), removed at the end.
class UserFolder {
  public:
    explicit UserFolder(const TempRoot& root) : path_(root.path().string() + "-user") {
        fs::create_directories(path_);
    }
    ~UserFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class KeptFolders : public RootTest {
  protected:
    // The sample media in C:\<name>, its destination line, Start Menu
    // folder and title as given.
    fs::path Media(const std::string& name, const std::string& destination,
                   const std::string& group = "Vantorel Sample",
                   const std::string& title = "Sample Product") const {
        const fs::path media = root.driveC() / name;
        fs::create_directories(media);
        const fs::path built = fs::path(VANTOREL_BIN_DIR).parent_path() / "media/sample";
        for (const fs::directory_entry& file : fs::directory_iterator(built))
            fs::copy_file(file.path(), media / file.path().filename());
        // Lines 0 to 2 replaced, the rest as built.
        const std::string script = TempRoot::readFile(media / "setup.ini");
        std::size_t at = 0;
        for (int line = 0; line < 3; ++line)
            at = script.find("\r\n", at) + 2;
        TempRoot::writeFile(media / "setup.ini", destination + "\r\n" + group + "\r\n" + title +
                                                     "\r\n" + script.substr(at));
        return media;
    }

    ProgramRun Install(const fs::path& media, QStringList arguments = {}) const {
        arguments.prepend("--unattended");
        return RunProgram("installer", arguments, root.path(), media);
    }
    ProgramRun Remove(const std::string& folder, const QString& answer) const {
        return RunProgram("remove",
                          {"--unattended", "--folder", QString::fromStdString(folder), answer},
                          root.path(), root.path());
    }
    fs::path Programs() const { return root.driveC() / "WINDOWS/Start Menu/Programs"; }

    // Program Manager, started by the install, ended, so that nothing but
    // the command under test brings the desktop's menu up to date.
    void EndProgramManager() const {
        const std::string pid = TempRoot::readFile(win::DdeLockFile("PROGMAN"));
        if (pid.empty())
            return;
        ::kill(std::stoi(pid), SIGTERM);
        ASSERT_TRUE(WaitFor([&] { return !ProgramRunsOn("progman", root.path()); }));
    }

    // The root's files in the desktop's menu folders, by name.
    static std::map<std::string, std::string> MenuFilesOfRoot() {
        const auto folders = win::GetDesktopMenuFolders();
        std::map<std::string, std::string> files;
        for (const fs::path& folder :
             {folders->applications, folders->directories, folders->menus, folders->icons}) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().filename().string().starts_with(win::DesktopMenuPrefix()))
                    files[entry.path().filename().string()] = TempRoot::readFile(entry.path());
        }
        return files;
    }
};

// An installation whose destination is C:\WINDOWS, removed with the order to
// delete what the installation did not put there.
TEST_F(KeptFolders, AnInstallationIntoTheWindowsDirectoryLeavesItWhole) {
    const fs::path windows = root.driveC() / "WINDOWS";
    TempRoot::writeFile(windows / "games.ini", "the catalogue");
    TempRoot::writeFile(windows / "system/other.dll", "another product's");
    TempRoot::writeFile(Programs() / "Other/keep.lnk", "another group");
    const ProgramRun install =
        Install(Media("media", "\\Vantorel Sample"), {"--dest", "C:\\WINDOWS"});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    ASSERT_TRUE(fs::exists(windows / "unin.ini"));
    ASSERT_TRUE(fs::exists(windows / "sample.exe"));

    const ProgramRun removal = Remove("C:\\WINDOWS", "--delete-unlogged");
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.exitCode, 1);
    EXPECT_EQ(removal.err, "The folder C:\\WINDOWS is kept: it is the Windows directory or its "
                           "system folder.\n");
    EXPECT_EQ(TempRoot::readFile(windows / "games.ini"), "the catalogue");
    EXPECT_EQ(TempRoot::readFile(windows / "system/other.dll"), "another product's");
    EXPECT_EQ(TempRoot::readFile(Programs() / "Other/keep.lnk"), "another group");
    EXPECT_TRUE(fs::exists(windows / "vsample.ini")); // the settings file is never logged
    // What the installation put there is gone, its log and remove.exe too.
    for (const char* installed :
         {"sample.exe", "SAMPLE.DAT", "remove.exe", "unin.ini", "system/sample.dll"})
        EXPECT_FALSE(fs::exists(windows / installed)) << installed;
    EXPECT_FALSE(fs::exists(Programs() / "Vantorel Sample"));
    EXPECT_FALSE(fs::exists(root.driveC() / "gunin.bat"));
}

// The installation folder is a link to a folder of the user's: the link
// goes, and nothing behind it is deleted through it, the user's file and
// what the install wrote there alike.
TEST_F(KeptFolders, AnInstallationFolderThatIsALinkLosesOnlyTheLink) {
    const UserFolder user(root);
    TempRoot::writeFile(user.path() / "letter.txt", "mine");
    fs::create_directories(root.driveC() / "program files");
    const fs::path link = root.driveC() / "program files/K";
    fs::create_directory_symlink(user.path(), link);
    const std::string folder = "C:\\program files\\K";
    // The installation as an install through the link leaves it.
    TempRoot::writeFile(user.path() / "sample.exe", "installed");
    fs::copy_file(fs::path(VANTOREL_BIN_DIR) / "remove", user.path() / "remove.exe");
    TempRoot::writeFile(Programs() / "K/Sample Product.lnk", "link");
    TempRoot::writeFile(user.path() / "unin.ini", "Sample Product\r\n" + folder +
                                                      "\\sample.exe\r\n" + folder +
                                                      "\\remove.exe\r\n"
                                                      "C:\\WINDOWS\\Start Menu\\Programs\\K\\"
                                                      "Sample Product.lnk\r\n"
                                                      "+C:\\WINDOWS\\Start Menu\\Programs\\K\\\r\n"
                                                      ":" +
                                                      folder + "\\\r\n");
    const auto before = FilesUnder(user.path());

    for (const char* answer : {"--delete-unlogged", "--keep-unlogged"}) {
        SCOPED_TRACE(answer);
        if (!fs::exists(fs::symlink_status(link)))
            fs::create_directory_symlink(user.path(), link);
        const ProgramRun removal = Remove(folder, answer);
        ASSERT_TRUE(removal.finished);
        EXPECT_EQ(removal.exitCode, 1);
        EXPECT_EQ(removal.err, "The folder " + folder +
                                   " is a link: the link is removed, and the folder it leads to "
                                   "is kept with everything in it.\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
        EXPECT_EQ(FilesUnder(user.path()), before);
        EXPECT_FALSE(fs::exists(Programs() / "K"));
        EXPECT_FALSE(fs::exists(root.driveC() / "gunin.bat"));
    }
}

// An installation inside another one's folder: removing the outer one with
// its leftovers leaves the inner one whole, log and all, so that it can be
// removed in its turn.
TEST_F(KeptFolders, AFolderThatHoldsAnotherInstallationStays) {
    const std::string outer = "c:\\program files\\Outer";
    const std::string inner = outer + "\\Inner";
    ASSERT_EQ(Install(Media("outer", "\\Outer")).exitCode, 0);
    const ProgramRun second =
        Install(Media("inner", "\\Outer\\Inner", "Inner Sample", "Inner Product"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const fs::path innerFolder = root.driveC() / "program files/Outer/Inner";
    const auto innerFiles = FilesUnder(innerFolder);
    ASSERT_TRUE(innerFiles.contains("unin.ini"));

    const ProgramRun removal = Remove(outer, "--delete-unlogged");
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.exitCode, 1);
    // The inner installation replaced the outer one's sample.dll: that file
    // is the inner one's now, and stays for its removal.
    EXPECT_EQ(removal.err, "The folder " + outer +
                               " is kept: it is a folder that holds another installation's "
                               "unin.ini.\nNot removed: C:\\WINDOWS\\system\\sample.dll\nNot "
                               "removed: " +
                               outer + "\n");
    EXPECT_EQ(FilesUnder(innerFolder), innerFiles);
    EXPECT_EQ(FilesUnder(root.driveC() / "program files/Outer", "Inner"),
              (std::map<std::string, std::string>{}));
    EXPECT_FALSE(fs::exists(Programs() / "Vantorel Sample"));
    EXPECT_TRUE(fs::exists(Programs() / "Inner Sample/Inner Product Uninstaller.lnk"));

    // The inner one goes by itself, and then the outer folder is empty.
    const ProgramRun innerRemoval = Remove(inner, "--keep-unlogged");
    EXPECT_EQ(innerRemoval.exitCode, 0) << innerRemoval.err;
    EXPECT_FALSE(fs::exists(innerFolder));
}

// An unattended command ends when its work is done: the install returns
// with the group and its entries in the desktop's menu, the removal with
// them gone, looked at the moment each returns.
TEST_F(KeptFolders, CommandsReturnWithTheGroupAndTheMenuAsTheyLeaveThem) {
    const ProgramRun install = Install(Media("media", "\\Vantorel Sample"));
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_TRUE(fs::exists(Programs() / "Vantorel Sample/Sample Product.lnk"));
    EXPECT_TRUE(fs::exists(Programs() / "Vantorel Sample/Sample Product Uninstaller.lnk"));
    const std::string group = win::DesktopMenuPrefix() + "Vantorel_20Sample";
    const auto menu = MenuFilesOfRoot();
    for (const std::string& name :
         {group + ".directory", group + ".menu", group + "-Sample_20Product.desktop",
          group + "-Sample_20Product_20Uninstaller.desktop"})
        EXPECT_TRUE(menu.contains(name)) << name;

    EndProgramManager();
    const ProgramRun removal = Remove(R"(c:\program files\Vantorel Sample)", "--keep-unlogged");
    EXPECT_EQ(removal.exitCode, 0) << removal.err;
    EXPECT_EQ(MenuFilesOfRoot(), (std::map<std::string, std::string>{}));
}

// What stays is named as it is on disk: a file of the user's beside an
// installed one whose name differs only in letter case is the user's, and
// the message names it, not the installed file that went.
TEST_F(KeptFolders, TheUsersFileThatStaysIsNamedAsItIs) {
    ASSERT_EQ(Install(Media("media", "\\Vantorel Sample")).exitCode, 0);
    const fs::path folder = root.driveC() / "program files/Vantorel Sample";
    TempRoot::writeFile(folder / "sample.dat", "mine");
    const ProgramRun removal = Remove(R"(c:\program files\Vantorel Sample)", "--keep-unlogged");
    EXPECT_EQ(removal.exitCode, 1);
    EXPECT_EQ(removal.err, "Not removed: c:\\program files\\Vantorel Sample\\sample.dat\n"
                           "Not removed: c:\\program files\\Vantorel Sample\n");
    EXPECT_EQ(FilesUnder(folder), (std::map<std::string, std::string>{{"sample.dat", "mine"}}));
}

// The media's script with a section put in before its last one.
void AddSection(const fs::path& media, const std::string& section) {
    std::string script = TempRoot::readFile(media / "setup.ini");
    script.insert(script.rfind(":install\r\n"), section + "\r\n");
    TempRoot::writeFile(media / "setup.ini", script);
}

// A file line over the catalogue stops the real install with the file error;
// what the run had done is undone and the catalogue keeps its bytes.
TEST_F(KeptFolders, AFileLineOverTheCatalogueStopsTheInstall) {
    const fs::path windows = root.driveC() / "WINDOWS";
    TempRoot::writeFile(windows / "games.ini", "Chess\r\nC:\\CHESS.EXE\r\nnone\r\n \r\n");
    const auto before = FilesUnder(root.driveC());
    const fs::path media = Media("media", "\\Vantorel Sample");
    TempRoot::writeFile(media / "GAMES.INI", "the product's own list");
    AddSection(media, ":win\r\nGAMES.INI\r\n");

    const ProgramRun install = Install(media);
    ASSERT_TRUE(install.finished);
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_EQ(install.err, "Cannot create file C:\\WINDOWS\\GAMES.INI.\n"
                           "Everything the installation had done is undone.\n");
    EXPECT_EQ(FilesUnder(root.driveC(), "media"), before);
}

// A file of the user's that the real install replaces, reached through drive
// Z: or through an installation folder that is a link to the user's folder:
// the real removal puts it back with its bytes.
struct ReplacedCase {
    const char* name;
    // Readies the media for the user's folder; gives the install's extra
    // arguments.
    QStringList (*prepare)(const fs::path& driveC, const fs::path& media, const fs::path& user);
    int removalStatus;
    std::string removalErr;
};

void PrintTo(const ReplacedCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacedUserFile : public KeptFolders, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedUserFile, ComesBackWhenTheProductIsRemoved) {
    const UserFolder user(root);
    TempRoot::writeFile(user.path() / "SAMPLE.DAT", "the user's data");
    TempRoot::writeFile(user.path() / "letter.txt", "mine");
    const fs::path media = Media("media", "\\Vantorel Sample");
    const QStringList arguments = GetParam().prepare(root.driveC(), media, user.path());

    const ProgramRun install = Install(media, arguments);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(TempRoot::readFile(user.path() / "SAMPLE.DAT"),
              TempRoot::readFile(media / "SAMPLE.DAT"));

    const std::string folder =
        arguments.isEmpty() ? "c:\\program files\\Vantorel Sample" : arguments.last().toStdString();
    const ProgramRun removal = Remove(folder, "--delete-unlogged");
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.exitCode, GetParam().removalStatus);
    EXPECT_EQ(removal.err, GetParam().removalErr);
    EXPECT_EQ(TempRoot::readFile(user.path() / "SAMPLE.DAT"), "the user's data");
    EXPECT_EQ(TempRoot::readFile(user.path() / "letter.txt"), "mine");
    EXPECT_FALSE(fs::exists(root.driveC() / "program files/Vantorel Sample"));
    EXPECT_FALSE(fs::exists(Programs() / "Vantorel Sample"));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReplacedUserFile,
    ::testing::Values(
        ReplacedCase{"ThroughDriveZ",
                     [](const fs::path&, const fs::path& media, const fs::path& user) {
                         std::string folder = "Z:" + user.string() + "\\";
                         std::ranges::replace(folder, '/', '\\');
                         AddSection(media, ":" + folder + "\r\nSAMPLE.DAT\r\n");
                         return QStringList{};
                     },
                     0, ""},
        ReplacedCase{"InstallationFolderThatIsALink",
                     [](const fs::path& driveC, const fs::path&, const fs::path& user) {
                         const fs::path files = driveC / "program files";
                         fs::create_directories(files);
                         fs::create_directory_symlink(user, files / "K");
                         return QStringList{"--dest", "C:\\program files\\K"};
                     },
                     1,
                     "The folder C:\\program files\\K is a link: the link is removed, and the "
                     "folder it leads to is kept with everything in it.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A product installed twice over itself: the second run's copies are the
// installation's files as it left them, and the removal takes them all.
TEST_F(KeptFolders, AReinstalledProductIsRemovedWhole) {
    const fs::path media = Media("media", "\\Vantorel Sample");
    ASSERT_EQ(Install(media).exitCode, 0);
    const ProgramRun again = Install(media);
    ASSERT_EQ(again.exitCode, 0) << again.err;

    const ProgramRun removal = Remove("c:\\program files\\Vantorel Sample", "--keep-unlogged");
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.err, "");
    EXPECT_EQ(removal.exitCode, 0);
    EXPECT_FALSE(fs::exists(root.driveC() / "program files/Vantorel Sample"));
    EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS/system/sample.dll"));
}

// Two products whose scripts both replace the user's C:\WINDOWS\SHARED.INI,
// installed A then B, then removed in either order after what the user did
// to the file meanwhile. Neither the user's original nor the file standing
// there when a removal runs is lost: a removal deletes the file only while
// it is the one its installation wrote, and puts the file it replaced back
// only where nothing else stands; otherwise that goes beside it.
constexpr char kUsers[] = "the user's settings";
constexpr char kProductA[] = "Product A's settings";
constexpr char kProductB[] = "Product B's settings";
constexpr char kUsersNew[] = "settings the user wrote since";

struct SharedFileCase {
    const char* name;
    bool inInstallOrder; // A then B; otherwise B then A
    void (*userAction)(const fs::path& windows);
    // The backup name each removal puts a file beside the one that stays
    // under, first removal first; empty when it put the file back.
    std::array<const char*, 2> keptBeside;
    std::map<std::string, std::string> after; // SHARED.INI and its backups
};

void PrintTo(const SharedFileCase& c, std::ostream* out) {
    *out << c.name;
}

void LeaveAlone(const fs::path&) {}

void WriteOwnFile(const fs::path& windows) {
    fs::remove(windows / "SHARED.INI");
    TempRoot::writeFile(windows / "SHARED.INI", kUsersNew);
}

void DeleteFile(const fs::path& windows) {
    fs::remove(windows / "SHARED.INI");
}

void WriteOwnFileInOtherCase(const fs::path& windows) {
    fs::remove(windows / "SHARED.INI");
    TempRoot::writeFile(windows / "shared.ini", kUsersNew);
}

class SharedUserFile : public KeptFolders, public ::testing::WithParamInterface<SharedFileCase> {
  protected:
    fs::path ProductMedia(const std::string& name, const char* bytes) const {
        const fs::path media = Media(name, "\\Product " + name, "Group " + name, "Product " + name);
        TempRoot::writeFile(media / "SHARED.INI", bytes);
        AddSection(media, ":win\r\nSHARED.INI\r\n");
        return media;
    }
};

TEST_P(SharedUserFile, NeitherTheOriginalNorTheCurrentFileIsLost) {
    const fs::path windows = root.driveC() / "WINDOWS";
    TempRoot::writeFile(windows / "SHARED.INI", kUsers);
    ASSERT_EQ(Install(ProductMedia("A", kProductA)).exitCode, 0);
    ASSERT_EQ(Install(ProductMedia("B", kProductB)).exitCode, 0);
    ASSERT_EQ(TempRoot::readFile(windows / "SHARED.INI"), kProductB);
    GetParam().userAction(windows);

    const std::array<std::string, 2> order = GetParam().inInstallOrder
                                                 ? std::array<std::string, 2>{"A", "B"}
                                                 : std::array<std::string, 2>{"B", "A"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ProgramRun removal =
            Remove("c:\\program files\\Product " + order[i], "--keep-unlogged");
        ASSERT_TRUE(removal.finished);
        const std::string beside = GetParam().keptBeside[i];
        std::string err = beside.empty() ? ""
                                         : "C:\\WINDOWS\\SHARED.INI is not the file the "
                                           "installation put there, and stays; the file it "
                                           "replaced is kept as C:\\WINDOWS\\" +
                                               beside + ".\n";
        // Both products also copy the media's sample.dll: B's copy is no
        // longer A's to delete.
        if (GetParam().inInstallOrder && i == 0)
            err += "Not removed: C:\\WINDOWS\\system\\sample.dll\n";
        EXPECT_EQ(removal.err, err) << "removing " << order[i];
        EXPECT_EQ(removal.exitCode, err.empty() ? 0 : 1) << "removing " << order[i];
        EXPECT_FALSE(fs::exists(root.driveC() / ("program files/Product " + order[i])));
    }
    std::map<std::string, std::string> after;
    for (const auto& [name, bytes] : FilesUnder(windows))
        if (name.find('/') == std::string::npos &&
            CompareText(name.substr(0, 10), "shared.ini") == 0)
            after[name] = bytes;
    EXPECT_EQ(after, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SharedUserFile,
    ::testing::Values(SharedFileCase{"InInstallOrder",
                                     true,
                                     LeaveAlone,
                                     {"SHARED.INI.bak", ""},
                                     {{"SHARED.INI", kProductA}, {"SHARED.INI.bak", kUsers}}},
                      SharedFileCase{
                          "InReverseOrder", false, LeaveAlone, {"", ""}, {{"SHARED.INI", kUsers}}},
                      SharedFileCase{"InInstallOrderAfterTheUserWroteTheirOwn",
                                     true,
                                     WriteOwnFile,
                                     {"SHARED.INI.bak", "SHARED.INI.001.bak"},
                                     {{"SHARED.INI", kUsersNew},
                                      {"SHARED.INI.bak", kUsers},
                                      {"SHARED.INI.001.bak", kProductA}}},
                      SharedFileCase{"InReverseOrderAfterTheUserWroteTheirOwn",
                                     false,
                                     WriteOwnFile,
                                     {"SHARED.INI.bak", "SHARED.INI.001.bak"},
                                     {{"SHARED.INI", kUsersNew},
                                      {"SHARED.INI.bak", kProductA},
                                      {"SHARED.INI.001.bak", kUsers}}},
                      SharedFileCase{"InInstallOrderAfterTheUserDeletedIt",
                                     true,
                                     DeleteFile,
                                     {"", "SHARED.INI.bak"},
                                     {{"SHARED.INI", kUsers}, {"SHARED.INI.bak", kProductA}}},
                      SharedFileCase{"InReverseOrderAfterTheUserDeletedIt",
                                     false,
                                     DeleteFile,
                                     {"", ""},
                                     {{"SHARED.INI", kUsers}}},
                      SharedFileCase{"InInstallOrderAfterTheUserWroteTheirOwnInOtherCase",
                                     true,
                                     WriteOwnFileInOtherCase,
                                     {"SHARED.INI.bak", "SHARED.INI.001.bak"},
                                     {{"shared.ini", kUsersNew},
                                      {"SHARED.INI.bak", kUsers},
                                      {"SHARED.INI.001.bak", kProductA}}},
                      SharedFileCase{"InReverseOrderAfterTheUserWroteTheirOwnInOtherCase",
                                     false,
                                     WriteOwnFileInOtherCase,
                                     {"SHARED.INI.bak", "SHARED.INI.001.bak"},
                                     {{"shared.ini", kUsersNew},
                                      {"SHARED.INI.bak", kProductA},
                                      {"SHARED.INI.001.bak", kUsers}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
