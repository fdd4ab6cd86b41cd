// The root's Start Menu mirrored into the host desktop's menu: the exact
// files after each kind of change, what real desktop tools make of them, and
// an entry started as a desktop starts it.

#include "platform/desktop_menu.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/shell_links.h"
#include "tests/desktop_menu/menu_files.h"
#include "tests/support/temp_root.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests write shortcuts below the root's Programs folder, run a reconcile and compare the
// host's menu folders with exact expectations. A root's files are told apart by a name prefix,
// which the listings show as "@", so a real file name is the prefix plus the listed name without
// its first character. The current root comes from VANTOREL_ROOT, and a test switches roots by
// setting it. The later tests hand the generated files to host tools, and skip where a tool is not
// installed.
const std::string kPrograms = R"(C:\WINDOWS\Start Menu\Programs\)";

// Takes the file name without the root's prefix, such as "Games-Heretic.desktop", and reads it
// from the applications folder of the current root's user.
std::string EntryText(const std::string& file) {
    return TempRoot::readFile(win::GetDesktopMenuFolders()->applications /
                              (win::DesktopMenuPrefix() + file));
}

// A folder as the entries name it: letters, digits, "/", "." and "_" as
// they are, every other byte as "%" and two hex digits.
std::string Encoded(const std::string& folder) {
    // For example, "/tmp/a-b c" becomes "/tmp/a%2Db%20c".
    std::string encoded;
    // The unsigned type matters twice: std::isalnum has no defined result for a negative char, and
    // a sign-extended byte would print as more than two hex digits.
    for (const unsigned char c : folder) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

// Fixture for one root with its system programs in place. The static helpers act on whichever root
// is current, so they also serve the tests that switch to a second root.
class DesktopMenuTest : public RootTest {
  protected:
    void SetUp() override { win::InstallSystemPrograms(VANTOREL_BIN_DIR); }

    // A target file, and a shortcut to it in a group (made when missing).
    static void AddItem(const std::string& group, const std::string& item,
                        const std::string& target, const std::string& directory = "C:\\") {
        // Guards the dereference on the next line. A failed ASSERT returns from this helper only;
        // the calling test goes on.
        ASSERT_TRUE(win::ToHostPath(target));
        // The target has to exist: a shortcut whose target is missing gets no entry, as the
        // "target gone" step below shows.
        TempRoot::writeFile(*win::ToHostPath(target), "program");
        // The result is not checked, because the group is already there when a second item is
        // added to it.
        win::CreateDirectoryA(kPrograms + group);
        // An existing shortcut of the same name is replaced, which is how a test retargets an
        // item.
        ASSERT_TRUE(win::WriteShellLink(kPrograms + group + "\\" + item + ".lnk",
                                        {target, "", directory, ""}));
    }
    // A path that maps to no host file gives an empty path, so it can be used inside expressions
    // without a check of its own.
    static fs::path HostPath(const std::string& windowsPath) {
        return win::ToHostPath(windowsPath).value_or(fs::path());
    }
    // Uses the default scope; the tests that need a particular scope call UpdateDesktopMenu
    // themselves.
    static win::DesktopMenuResult Reconcile() { return progman::UpdateDesktopMenu(); }
};

// One change of the Start Menu and the whole menu expected after it, not just the difference from
// the step before.
struct Step {
    const char* change;
    std::function<void()> make;
    MenuFiles expected;
};

// All steps share one root and build on each other, so their order matters: an item must exist
// before it is renamed, and a group must be emptied before it is deleted.
TEST_F(DesktopMenuTest, EveryChangeOfTheStartMenuLeavesExactlyItsFiles) {
    // Someone else's entry, and one that only looks like ours.
    const auto folders = win::GetDesktopMenuFolders();
    TempRoot::writeFile(folders->applications / "editor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    // The file has the root's prefix in its name but no key of the root inside, so its survival
    // shows that a matching name alone does not get a file removed.
    const std::string lookalike = "@Games-Fake.desktop";
    TempRoot::writeFile(folders->applications / (win::DesktopMenuPrefix() + "Games-Fake.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Fake\nExec=fake\n");
    // Takes the files by value and adds the two foreign entries, which must be there after every
    // step.
    auto with = [&](MenuFiles files) {
        files.applications.insert({"editor.desktop", lookalike});
        return files;
    };

    // In file names, letters and digits stay and other bytes become "_" and two hex digits: "Doom
    // II" gives "Doom_20II". "_" itself becomes "_5F" and "-" becomes "_2D", so the plain "-"
    // between group and item stays unambiguous. The Windows-1252 byte E9 gives "_E9", not the two
    // bytes it has in UTF-8. A group without items keeps its submenu until its folder goes.
    const std::vector<Step> steps = {
        {"group made", [] { AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)"); },
         with(Expected({{"Games", {"Doom"}}}))},
        {"item added", [] { AddItem("Games", "Heretic", R"(C:\GAMES\HERETIC.EXE)"); },
         with(Expected({{"Games", {"Doom", "Heretic"}}}))},
        {"item renamed",
         [] {
             // Renamed directly on the host, so the reconcile has to find the change from what is
             // on disk: the entry of the old name must go and the one of the new name must come.
             fs::rename(HostPath(kPrograms + "Games\\Doom.lnk"),
                        HostPath(kPrograms + "Games\\Doom II.lnk"));
         },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}}}))},
        {"item retargeted", [] { AddItem("Games", "Heretic", R"(C:\GAMES\HEXEN.EXE)"); },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}}}))},
        {"names that desktop ids cannot hold",
         [] { AddItem("Tess 95-A", "Setup! (1_2).x", R"(C:\TESS\SETUP.EXE)"); },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}},
                        {"Tess_2095_2DA", {"Setup_21_20_281_5F2_29_2Ex"}}}))},
        {"Windows-1252 letters", [] { AddItem("Jeux d\xE9j\xE0", "\xC9t\xE9", R"(C:\ETE.EXE)"); },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}},
                        {"Tess_2095_2DA", {"Setup_21_20_281_5F2_29_2Ex"}},
                        {"Jeux_20d_E9j_E0", {"_C9t_E9"}}}))},
        {"item deleted",
         [] { ASSERT_TRUE(win::DeleteFileA(kPrograms + "Tess 95-A\\Setup! (1_2).x.lnk")); },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}},
                        {"Tess_2095_2DA", {}},
                        {"Jeux_20d_E9j_E0", {"_C9t_E9"}}}))},
        {"group deleted", [] { ASSERT_TRUE(win::RemoveDirectoryA(kPrograms + "Tess 95-A")); },
         with(Expected({{"Games", {"Doom_20II", "Heretic"}}, {"Jeux_20d_E9j_E0", {"_C9t_E9"}}}))},
        {"group renamed",
         [] { fs::rename(HostPath(kPrograms + "Games"), HostPath(kPrograms) / "Old Games"); },
         with(Expected(
             {{"Old_20Games", {"Doom_20II", "Heretic"}}, {"Jeux_20d_E9j_E0", {"_C9t_E9"}}}))},
        {"target gone", [] { ASSERT_TRUE(win::DeleteFileA(R"(C:\GAMES\HEXEN.EXE)")); },
         with(Expected({{"Old_20Games", {"Doom_20II"}}, {"Jeux_20d_E9j_E0", {"_C9t_E9"}}}))},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        const win::DesktopMenuResult result = Reconcile();
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(ListMenuFiles(), step.expected);
        // Retargeting leaves the list of files as it was, so only the entry's text can show that
        // the change arrived. Each backslash of the path is doubled in the file.
        if (std::string(step.change) == "item retargeted") {
            EXPECT_NE(
                EntryText("Games-Heretic.desktop").find("\nComment=C:\\\\GAMES\\\\HEXEN.EXE\n"),
                std::string::npos);
        }
    }
    // The list comparison covers names only; this checks that the foreign entry's content was not
    // rewritten either.
    EXPECT_EQ(TempRoot::readFile(folders->applications / "editor.desktop"),
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
}

// The Exec line names the group and the item, not the target, so it is Program Manager that
// resolves the shortcut at the time of the start.
TEST_F(DesktopMenuTest, EntryStartsItsItemThroughProgramManager) {
    AddItem("Tools", "Calc", R"(C:\TOOLS\CALC.EXE)");
    ASSERT_TRUE(Reconcile().failures.empty());
    const std::string progman = HostPath(R"(C:\WINDOWS\PROGMAN.EXE)").string();
    // The icon is named by the same prefix, group and item as the entry, without a file extension.
    const std::string id = win::DesktopMenuPrefix() + "Tools-Calc";
    // The whole text is compared, so an added key or a changed order fails here. The root's folder
    // appears in two forms: quoted as it is in the Exec line, and percent-encoded in the last key.
    EXPECT_EQ(EntryText("Tools-Calc.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Calc\n"
              "Comment=C:\\\\TOOLS\\\\CALC.EXE\nIcon=" +
                  id + "\nTryExec=" + progman + "\nExec=\"" + progman + "\" --root \"" +
                  root.path().string() + "\" --start-item -- \"Tools\" \"Calc\"\nTerminal=false\n" +
                  "Categories=X-" + win::DesktopMenuPrefix() +
                  "Tools;\nX-Vantorel-Root=" + win::DesktopMenuKey() +
                  "\nX-Vantorel-Root-Folder=" + Encoded(root.path().string()) + "\n");
}

// Checks the reported counts against the disk as well, by way of the inode numbers.
TEST_F(DesktopMenuTest, ReconcileWithNothingChangedWritesNothing) {
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    AddItem("Games", "Quake", R"(C:\GAMES\QUAKE.EXE)");
    const win::DesktopMenuResult first = Reconcile();
    // One group with two items makes eight files: the submenu, its menu file, the list of its
    // items' files, two entries, and three icons, one for the group and one for each item.
    EXPECT_EQ(first.written, 8u);
    // A file that is replaced by a newly written one gets another inode number, even if its
    // content is the same.
    std::map<fs::path, ino_t> inodes;
    const auto folders = win::GetDesktopMenuFolders();
    for (const fs::path& folder :
         {folders->applications, folders->directories, folders->menus, folders->icons}) {
        for (const std::string& name : Names(folder)) {
            // Puts the real prefix back in place of the "@". This works for each listed name
            // because these folders hold nothing but this root's files here.
            const fs::path file = folder / (win::DesktopMenuPrefix() + name.substr(1));
            struct stat status {};
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            inodes[file] = status.st_ino;
        }
    }
    // Makes sure the comparison below covers all eight files and does not pass on an empty or
    // partial map.
    ASSERT_EQ(inodes.size(), 8u);
    const win::DesktopMenuResult second = Reconcile();
    EXPECT_EQ(second.written, 0u);
    EXPECT_EQ(second.removed, 0u);
    for (const auto& [file, inode] : inodes) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_ino, inode) << file;
    }
}

// An icon can carry the root's key too, as a text field inside the PNG, and that key decides
// whether the icon is removed with its group.
TEST_F(DesktopMenuTest, IconsAreWholePngsAndOnlyOursAreRemoved) {
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    const auto folders = win::GetDesktopMenuFolders();
    const std::string prefix = win::DesktopMenuPrefix();
    for (const char* icon : {"Games.png", "Games-Doom.png"}) {
        // A file that cannot be read as an image gives a null image of size 0 by 0, so the size
        // check also catches a broken file.
        const QImage image(QString::fromStdString((folders->icons / (prefix + icon)).string()));
        EXPECT_EQ(image.size(), QSize(32, 32)) << icon;
        EXPECT_EQ(image.text("X-Vantorel-Root").toStdString(), win::DesktopMenuKey()) << icon;
    }
    // An icon named like ours that does not carry the root's key stays.
    QImage foreign(32, 32, QImage::Format_ARGB32);
    foreign.fill(Qt::red);
    const fs::path lookalike = folders->icons / (prefix + "Games-Quake.png");
    ASSERT_TRUE(foreign.save(QString::fromStdString(lookalike.string()), "PNG"));
    // The shortcut goes first, as only an empty folder can be removed this way.
    ASSERT_TRUE(win::DeleteFileA(kPrograms + "Games\\Doom.lnk"));
    ASSERT_TRUE(win::RemoveDirectoryA(kPrograms + "Games"));
    Reconcile();
    // With the last group gone, no entry, submenu or menu file remains, and the foreign icon is
    // all that is listed.
    EXPECT_EQ(ListMenuFiles(), (MenuFiles{{}, {}, {}, {"@Games-Quake.png"}}));
}

// Both roots write into the same host folders and hold a group and an item of the same names, so
// only the prefix keeps their files apart.
TEST_F(DesktopMenuTest, TwoRootsKeepTheirOwnFiles) {
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    const std::string firstPrefix = win::DesktopMenuPrefix();
    const MenuFiles firstFiles = ListMenuFiles();

    const fs::path second = root.path() / "second root";
    // From here on the helpers and the reconcile work on the second root.
    setenv("VANTOREL_ROOT", second.c_str(), 1);
    // SetUp did this for the first root only.
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    EXPECT_NE(win::DesktopMenuPrefix(), firstPrefix);
    const auto folders = win::GetDesktopMenuFolders();
    EXPECT_TRUE(fs::exists(folders->applications / (firstPrefix + "Games-Doom.desktop")));
    EXPECT_TRUE(
        fs::exists(folders->applications / (win::DesktopMenuPrefix() + "Games-Doom.desktop")));

    // The second root's groups go; the first root's stay as they were.
    ASSERT_TRUE(win::DeleteFileA(kPrograms + "Games\\Doom.lnk"));
    ASSERT_TRUE(win::RemoveDirectoryA(kPrograms + "Games"));
    Reconcile();
    // The first root must be current again before the listing, since "@" stands for the current
    // root's prefix and firstFiles was recorded that way.
    setenv("VANTOREL_ROOT", root.path().c_str(), 1);
    EXPECT_EQ(ListMenuFiles(), firstFiles);
}

// Every file of a root in the four folders, by name, with the root's
// prefix as it is.
std::set<std::string> FilesWithPrefix(const std::string& prefix) {
    const auto folders = win::GetDesktopMenuFolders();
    std::set<std::string> names;
    for (const fs::path& folder :
         {folders->applications, folders->directories, folders->menus, folders->icons}) {
        // With an error code, a folder that does not exist is walked as an empty one instead of
        // throwing.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().starts_with(prefix))
                names.insert(entry.path().filename().string());
    }
    // The names are kept without their folders, so a name present in two folders would count once.
    return names;
}

// A root deleted by hand has no Program Manager left to take its entries
// away: the next reconcile of any other root does, of everything or of its
// changed groups alone, and only while the root's folder is really gone.
class GoneRootTest : public DesktopMenuTest,
                     public ::testing::WithParamInterface<win::DesktopMenuScope> {};

// Runs the test once for each scope. With ChangedGroups the first root's groups are unchanged, so
// clearing up after a gone root must not depend on a group having changed.
INSTANTIATE_TEST_SUITE_P(Scopes, GoneRootTest,
                         ::testing::Values(win::DesktopMenuScope::Everything,
                                           win::DesktopMenuScope::ChangedGroups));

TEST_P(GoneRootTest, ARootDeletedByHandLosesItsFilesAtAnyRootsReconcile) {
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    const MenuFiles firstFiles = ListMenuFiles();

    // Lies beside the first root, not inside it. The "-" in its name is written as "%2D" in the
    // files' folder key, so the reconcile has to decode the key to find out whether the folder
    // exists.
    const fs::path second = root.path().string() + "-second";
    setenv("VANTOREL_ROOT", second.c_str(), 1);
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    AddItem("Tools", "Calc", R"(C:\TOOLS\CALC.EXE)");
    AddItem("Tools", "Notes", R"(C:\TOOLS\NOTES.EXE)");
    Reconcile();
    const std::string secondPrefix = win::DesktopMenuPrefix();
    // Recorded before the forged file is written, so that the later counts can tell the two apart.
    const std::set<std::string> secondFiles = FilesWithPrefix(secondPrefix);
    // submenu, its menu file, the list of its items' files, 2 entries, 3 icons
    ASSERT_EQ(secondFiles.size(), 8u);
    // A file that names the second root's folder but not with its key (a
    // forgery, or another program's) must survive the sweep.
    const auto folders = win::GetDesktopMenuFolders();
    const fs::path forged = folders->applications / (secondPrefix + "Forged.desktop");
    TempRoot::writeFile(forged, "[Desktop Entry]\nType=Application\nName=F\nExec=f\n"
                                "X-Vantorel-Root=0000000000000000\nX-Vantorel-Root-Folder=" +
                                    second.string() + "\n");

    // While the second root is there, the first root's reconcile leaves it.
    setenv("VANTOREL_ROOT", root.path().c_str(), 1);
    progman::UpdateDesktopMenu(GetParam());
    // The eight files of the second root and the forged one.
    EXPECT_EQ(FilesWithPrefix(secondPrefix).size(), secondFiles.size() + 1);

    fs::remove_all(second);
    // The current root is the first one here, and nothing in it changed, so every removal counted
    // in the result belongs to the second root.
    const win::DesktopMenuResult result = progman::UpdateDesktopMenu(GetParam());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.removed, secondFiles.size());
    EXPECT_EQ(FilesWithPrefix(secondPrefix), std::set<std::string>{forged.filename().string()});
    MenuFiles expected = firstFiles;
    // Listed under its full name, because its prefix is not that of the current root.
    expected.applications.insert(forged.filename().string());
    EXPECT_EQ(ListMenuFiles(), expected);
}

// The entries declare no file types, so no MIME cache is made for them; a
// cache that maps no type (as the desktop's tool leaves for such entries)
// goes, and one that maps types stays as it is.
TEST_F(DesktopMenuTest, NoMimeCacheIsLeftButOneThatMapsTypesStays) {
    const fs::path cache = win::GetDesktopMenuFolders()->applications / "mimeinfo.cache";
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    EXPECT_FALSE(fs::exists(cache));

    // A header without a single mapping is the form that counts as mapping nothing.
    TempRoot::writeFile(cache, "[MIME Cache]\n");
    Reconcile();
    EXPECT_FALSE(fs::exists(cache));

    const std::string mapping = "[MIME Cache]\ntext/plain=editor.desktop;\n";
    TempRoot::writeFile(cache, mapping);
    // Adds an item so that this reconcile has files to write; the cache must stay untouched even
    // then.
    AddItem("Games", "Quake", R"(C:\GAMES\QUAKE.EXE)");
    Reconcile();
    EXPECT_EQ(TempRoot::readFile(cache), mapping);
}

// Turning the mirror off clears the root's files, and turning it on brings them back from the
// Start Menu alone, with no change to any shortcut in between.
TEST_F(DesktopMenuTest, SettingInTheRootTurnsTheMirrorOff) {
    AddItem("Games", "Doom", R"(C:\GAMES\DOOM.EXE)");
    Reconcile();
    EXPECT_EQ(ListMenuFiles(), Expected({{"Games", {"Doom"}}}));
    // The setting ends with a carriage return and a line feed, so the word has to be recognised
    // without its line ending.
    TempRoot::writeFile(root.path() / "desktop_menu", "off\r\n");
    Reconcile();
    EXPECT_EQ(ListMenuFiles(), MenuFiles{});
    TempRoot::writeFile(root.path() / "desktop_menu", "on\r\n");
    Reconcile();
    EXPECT_EQ(ListMenuFiles(), Expected({{"Games", {"Doom"}}}));
}

// Needs no root, as the quoting works on the text alone.
TEST(ExecQuoting, ReservedCharactersAreEscapedInsideQuotes) {
    EXPECT_EQ(win::QuoteExecArgument("plain"), "\"plain\"");
    EXPECT_EQ(win::QuoteExecArgument("a b"), "\"a b\"");
    // "%" is doubled, while "$", the backtick, the double quote and the backslash each get a
    // backslash in front; the single backslash at the end therefore becomes two.
    EXPECT_EQ(win::QuoteExecArgument("50% $HOME `id` \"q\" \\"),
              "\"50%% \\$HOME \\`id\\` \\\"q\\\" \\\\\"");
    // "%f" is a field code that a launcher would replace with a file name, hence the doubling. The
    // other characters need no escape inside double quotes.
    EXPECT_EQ(win::QuoteExecArgument("%f; rm -rf ~ & 'x'"), "\"%%f; rm -rf ~ & 'x'\"");
}

// The output of a host tool and its exit code.
struct ToolRun {
    // Stays -1 when the tool cannot be started, and RunTool also gives -1 for a tool that crashed,
    // so neither passes for success.
    int exitCode = -1;
    std::string output;
};

// The output goes through a file, not a pipe: what the tool starts may
// write after the tool has ended, and a closed pipe would kill it.
ToolRun RunTool(const QString& program, const QStringList& arguments) {
    const fs::path output = fs::current_path() / "tool output";
    QProcess process;
    // Error messages land in the same file as the normal output, so a failed check can show both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The file is emptied at each start, so the output of an earlier run does not mix in.
    process.setStandardOutputFile(QString::fromStdString(output.string()));
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return {};
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            TempRoot::readFile(output)};
}

// The names hold characters with a meaning in Exec lines, in XML or in desktop files, and letters
// outside ASCII, so that the escaping of each is put before the validator.
TEST_F(DesktopMenuTest, DesktopFileValidateAcceptsEveryGeneratedFile) {
    if (!fs::exists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed";
    AddItem("Games & Toys", "50% $HOME `id` 'x'; a", R"(C:\GAMES\A.EXE)");
    AddItem("Games & Toys", "\xC9t\xE9 #1", R"(C:\GAMES\B.EXE)");
    AddItem("Jeux d\xE9j\xE0 [b]", "Tab", R"(C:\JEUX\C.EXE)");
    ASSERT_TRUE(Reconcile().failures.empty());
    const auto folders = win::GetDesktopMenuFolders();
    QStringList files;
    for (const fs::path& folder : {folders->applications, folders->directories})
        for (const std::string& name : Names(folder))
            if (!name.ends_with(".items")) // not a desktop file: the mirror's own list
                files << QString::fromStdString(
                    (folder / (win::DesktopMenuPrefix() + name.substr(1))).string());
    // Two submenu files and three entries. The fixed count keeps the loop from passing because
    // nothing was found.
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files) {
        const ToolRun run = RunTool("/usr/bin/desktop-file-validate", {file});
        EXPECT_EQ(run.exitCode, 0) << file.toStdString() << "\n" << run.output;
        // Hints stay: an entry without a main category shows in its group's
        // submenu only, as meant.
        EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    }
}

TEST_F(DesktopMenuTest, MenuParserShowsTheGroupAsSubmenu) {
    // The import is tried as well, since Python can be there without the xdg module.
    if (!fs::exists("/usr/bin/python3") ||
        RunTool("/usr/bin/python3", {"-c", "import xdg.Menu"}).exitCode != 0)
        GTEST_SKIP() << "python3-xdg is not installed";
    AddItem("Jeux d\xE9j\xE0", "Doom", R"(C:\GAMES\DOOM.EXE)");
    AddItem("Jeux d\xE9j\xE0", "Quake & Co", R"(C:\GAMES\QUAKE.EXE)");
    AddItem("Tools", "Calc", R"(C:\TOOLS\CALC.EXE)");
    ASSERT_TRUE(Reconcile().failures.empty());
    // The desktop's own menu, which merges what the applications-merged
    // folder holds; only the test's folders are read.
    const fs::path menu = fs::path(std::getenv("XDG_CONFIG_HOME")) / "menus" / "applications.menu";
    TempRoot::writeFile(menu, "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                              "<Menu><Name>Applications</Name><DefaultAppDirs/>"
                              "<DefaultDirectoryDirs/><DefaultMergeDirs/></Menu>\n");
    // Neither folder exists, so menus and entries installed on the host cannot get into the
    // output.
    setenv("XDG_DATA_DIRS", (root.path() / "no data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root.path() / "no config").c_str(), 1);
    // Prints each submenu's name in brackets, then a line with the name and the Exec value for
    // each of its items.
    const char* script = R"(
import sys, xdg.Menu
top = xdg.Menu.parse(sys.argv[1])
for entry in top.getEntries():
    if isinstance(entry, xdg.Menu.Menu):
        print("[" + entry.getName() + "]")
        for item in entry.getEntries():
            print(item.DesktopEntry.getName() + " | " + item.DesktopEntry.getExec())
)";
    const ToolRun run =
        RunTool("/usr/bin/python3", {"-c", script, QString::fromStdString(menu.string())});
    // Cleared before the first assertion, so that a failure cannot leave these values to later
    // tests.
    unsetenv("XDG_DATA_DIRS");
    unsetenv("XDG_CONFIG_DIRS");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string progman = HostPath(R"(C:\WINDOWS\PROGMAN.EXE)").string();
    const std::string start =
        "\"" + progman + "\" --root \"" + root.path().string() + "\" --start-item -- ";
    // The Windows-1252 names must arrive as UTF-8, both as shown names and as arguments of the
    // Exec line, with each item under its own group only.
    EXPECT_EQ(run.output, "[Jeux d\u00e9j\u00e0]\n"
                          "Doom | " +
                              start +
                              "\"Jeux d\u00e9j\u00e0\" \"Doom\"\n"
                              "Quake & Co | " +
                              start +
                              "\"Jeux d\u00e9j\u00e0\" \"Quake & Co\"\n"
                              "[Tools]\n"
                              "Calc | " +
                              start + "\"Tools\" \"Calc\"\n");
}

TEST_F(DesktopMenuTest, EntryLaunchedAsDesktopStartsTargetInItsWorkingDirectory) {
    if (!fs::exists("/usr/bin/gio"))
        GTEST_SKIP() << "gio is not installed";
    // The started Program Manager inherits this, so it needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A host program that writes where it runs; the item's name needs every
    // escape that an Exec line knows.
    const fs::path report = root.path() / "started in";
    const std::string item = "50% $HOME `id` 'x'; a";
    // The script writes to a ".part" file and then renames it, so once the report exists its
    // content is complete and the wait below needs to look for nothing but the file.
    TempRoot::writeFile(root.driveC() / "BIN" / "where.sh",
                        "#!/bin/sh\npwd > '" + report.string() + ".part' && mv '" +
                            report.string() + ".part' '" + report.string() + "'\n");
    // Adds the one permission and keeps the others; without it the script could not be started as
    // a program.
    fs::permissions(root.driveC() / "BIN" / "where.sh", fs::perms::owner_exec,
                    fs::perm_options::add);
    fs::create_directories(root.driveC() / "WORK HERE");
    win::CreateDirectoryA(kPrograms + "Tools");
    // Written directly and not through AddItem, which would overwrite the script with its
    // placeholder text.
    ASSERT_TRUE(win::WriteShellLink(kPrograms + "Tools\\" + item + ".lnk",
                                    {R"(C:\BIN\where.sh)", "", R"(C:\WORK HERE)", ""}));
    ASSERT_TRUE(Reconcile().failures.empty());

    const auto folders = win::GetDesktopMenuFolders();
    const std::set<std::string> entries = Names(folders->applications);
    // With a single entry in the folder, its file can be taken from the listing without working
    // out the encoded form of the item's name.
    ASSERT_EQ(entries.size(), 1u);
    const fs::path entry =
        folders->applications / (win::DesktopMenuPrefix() + entries.begin()->substr(1));
    const ToolRun run = RunTool("/usr/bin/gio", {"launch", QString::fromStdString(entry.string())});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The launch tool may end before the item has run, so the report is awaited for up to a
    // minute, with a look every 50 milliseconds.
    const QDeadlineTimer deadline(60000);
    while (!fs::exists(report) && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_TRUE(fs::exists(report));
    // The shell's pwd prints the host path of the shortcut's working directory and a line feed,
    // which shows that the target was started there and not in the folder of the script.
    EXPECT_EQ(TempRoot::readFile(report), (root.driveC() / "WORK HERE").string() + "\n");
}

} // namespace
