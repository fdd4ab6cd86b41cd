// The Windows file calls on real files in a fresh root.

#include "platform/drives.h"
#include "platform/files.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Files of drive C, and whether anything besides them was left in a folder.
class FilesTest : public RootTest {
  protected:
    // Joins the host path as written, without matching case, so a check through it also proves the
    // spelling on disk. The win:: calls take Windows paths in either case.
    fs::path onC(const std::string& below) const { return root.driveC() / below; }
    // Tests count on missing parent folders being made, as with src/data.bin.
    void writeC(const std::string& below, std::string_view bytes) const {
        TempRoot::writeFile(onC(below), bytes);
    }
    // Takes away the owner's write bit alone, the bit that the read-only attribute stands for; the
    // others stay as they were.
    void makeReadOnly(const std::string& below) const {
        fs::permissions(onC(below), fs::perms::owner_write, fs::perm_options::remove);
    }
    mode_t modeOf(const std::string& below) const {
        struct stat info {};
        stat(onC(below).c_str(), &info);
        // The mask drops the file type and keeps the permission bits, so the result compares
        // directly with values such as 0755.
        return info.st_mode & 07777;
    }
    // The names in a folder of drive C, hidden ones included.
    std::vector<std::string> namesIn(const std::string& below) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(onC(below)))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to compare with a fixed
        // list. The order is by byte, which puts capitals first: "WINDOWS" comes before
        // "kept.ini".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilesTest, CopyHonoursFailIfExistsAndReadOnlyTargets) {
    struct Case {
        const char* name;
        bool targetExists;
        bool targetReadOnly;
        bool failIfExists;
        bool copied;
    } const cases[] = {
        {"new", false, false, false, true},
        {"new, fail if exists", false, false, true, true},
        {"existing", true, false, false, true},
        {"existing, fail if exists", true, false, true, false},
        {"read-only", true, true, false, false},
    };
    // The length is given because the text holds a zero byte, at which a plain literal would end
    // after "new". The 11 bytes also show that line ends are copied unchanged.
    writeC("src/data.bin", std::string("new\0bytes\r\n", 11));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new target folder, so a copied or read-only file from one row cannot
        // decide the next.
        fs::remove_all(onC("dst"));
        fs::create_directories(onC("dst"));
        if (c.targetExists)
            writeC("dst/data.bin", "old");
        if (c.targetReadOnly)
            makeReadOnly("dst/data.bin");
        // The folder is named DST here but dst on disk, so every row also needs the match without
        // case.
        EXPECT_EQ(win::CopyFileA("C:\\src\\data.bin", "c:\\DST\\data.bin", c.failIfExists),
                  c.copied);
        // A refused copy must leave the target's content alone; the rows that expect a refusal all
        // have a target holding "old".
        const std::string expected =
            c.copied ? std::string("new\0bytes\r\n", 11) : std::string("old");
        EXPECT_EQ(TempRoot::readFile(onC("dst/data.bin")), expected);
        // One name in the folder means no temporary file was left and no second spelling was
        // created.
        EXPECT_EQ(namesIn("dst"), std::vector<std::string>{"data.bin"});
    }
}

TEST_F(FilesTest, CopyRefusesWhatCannotBeCopied) {
    writeC("src/a.txt", "a");
    fs::create_directories(onC("src/folder"));
    // The target name is taken by a folder, for the row that tries to copy a file over it.
    fs::create_directories(onC("dst/data.bin"));
    struct Case {
        const char* from;
        const char* to;
    } const cases[] = {
        {"C:\\src\\missing.txt", "C:\\dst\\missing.txt"},
        {"C:\\src\\folder", "C:\\dst\\folder"},
        {"C:\\src\\a.txt", "C:\\nofolder\\a.txt"},
        {"C:\\src\\a.txt", "C:\\dst\\data.bin"}, // a folder of that name
        {"C:\\src\\a.txt", "C:\\SRC\\A.TXT"},    // the file itself
        {"C:\\src\\a.txt", "C:\\dst\\a?.txt"},
        {"Q:\\a.txt", "C:\\dst\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(win::CopyFileA(c.from, c.to, false));
    }
    // Copying a.txt to A.TXT names the same file twice; opening the target for writing first would
    // have emptied the source.
    EXPECT_EQ(TempRoot::readFile(onC("src/a.txt")), "a");
    EXPECT_EQ(namesIn("dst"), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(namesIn("src"), (std::vector<std::string>{"a.txt", "folder"}));
    // A missing target folder is not made on the way to a refusal.
    EXPECT_FALSE(fs::exists(onC("nofolder")));
}

TEST_F(FilesTest, CopyTakesPermissions) {
    writeC("src/run.exe", "program");
    fs::permissions(onC("src/run.exe"), fs::perms(0755));
    writeC("src/locked.txt", "locked");
    // The source has lost its write bit but can still be read, so it copies like any other file.
    makeReadOnly("src/locked.txt");
    fs::create_directories(onC("dst"));
    ASSERT_TRUE(win::CopyFileA("C:\\src\\run.exe", "C:\\dst\\run.exe", true));
    ASSERT_TRUE(win::CopyFileA("C:\\src\\locked.txt", "C:\\dst\\locked.txt", true));
    EXPECT_EQ(modeOf("dst/run.exe"), 0755u);
    EXPECT_EQ(modeOf("dst/locked.txt"), modeOf("src/locked.txt"));
    // The copied mode shows up as the Windows attribute too, so this copy would in turn refuse to
    // be overwritten.
    EXPECT_NE(win::GetFileAttributesA("C:\\dst\\locked.txt") & win::FILE_ATTRIBUTE_READONLY, 0u);
}

// Whatever the source's size says: an empty file stays empty, and a file
// that says it is empty but is not (the kernel's own files) is copied whole.
TEST_F(FilesTest, CopyTakesTheWholeContent) {
    writeC("src/empty.txt", "");
    fs::create_directories(onC("dst"));
    ASSERT_TRUE(win::CopyFileA("C:\\src\\empty.txt", "C:\\dst\\empty.txt", true));
    EXPECT_EQ(TempRoot::readFile(onC("dst/empty.txt")), "");
    // Confirms the premise: the kernel reports size 0 for this file although reading it yields
    // text. A copy that trusted the size would come out empty.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    // Z reaches the host's own root, which is how a Windows path can name a file under /proc.
    ASSERT_TRUE(win::CopyFileA("Z:\\proc\\self\\status", "C:\\dst\\status.txt", true));
    EXPECT_TRUE(TempRoot::readFile(onC("dst/status.txt")).starts_with("Name:"));
}

TEST_F(FilesTest, CreateDirectoryNeedsParentAndNewName) {
    writeC("file.txt", "x");
    struct Case {
        const char* path;
        bool created;
    } const cases[] = {
        {"C:\\Games", true},
        {"c:\\games\\Skyline", true},
        {"C:\\GAMES", false},          // exists already
        {"C:\\file.txt", false},       // a file has that name
        {"C:\\missing\\child", false}, // no parent
        {"C:\\", false},
        {"C:\\bad*name", false},
        {"Q:\\Games", false},
    };
    // The rows run in order and build on each other: the first makes Games, the second needs it as
    // a parent, and the third fails because it is there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(win::CreateDirectoryA(c.path), c.created);
    }
    // The folder keeps the spelling it was created with, though the second row reached it as
    // "games".
    EXPECT_TRUE(fs::is_directory(onC("Games/Skyline")));
    // Refusing the child must not leave its parent behind.
    EXPECT_FALSE(fs::exists(onC("missing")));
}

TEST_F(FilesTest, DeleteFileRemovesWritableFilesOnly) {
    writeC("plain.txt", "plain");
    writeC("locked.txt", "locked");
    // Linux lets a file be unlinked whatever its own write bit says, so the refusal expected below
    // has to come from DeleteFileA itself.
    makeReadOnly("locked.txt");
    fs::create_directories(onC("folder"));
    struct Case {
        const char* path;
        bool deleted;
    } const cases[] = {
        {"C:\\PLAIN.TXT", true},   {"C:\\plain.txt", false}, // already gone
        {"C:\\locked.txt", false}, {"C:\\folder", false},    {"C:\\missing.txt", false},
    };
    // Order matters: the first row deletes plain.txt through its capital spelling, so the second
    // finds it gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(win::DeleteFileA(c.path), c.deleted);
    }
    EXPECT_FALSE(fs::exists(onC("plain.txt")));
    EXPECT_EQ(TempRoot::readFile(onC("locked.txt")), "locked");
    EXPECT_TRUE(fs::is_directory(onC("folder")));
}

TEST_F(FilesTest, RemoveDirectoryRemovesEmptyFoldersOnly) {
    fs::create_directories(onC("empty"));
    writeC("full/file.txt", "x");
    writeC("file.txt", "x");
    struct Case {
        const char* path;
        bool removed;
    } const cases[] = {
        {"C:\\EMPTY", true},    {"C:\\full", false}, {"C:\\file.txt", false},
        {"C:\\missing", false}, {"C:\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(win::RemoveDirectoryA(c.path), c.removed);
    }
    EXPECT_FALSE(fs::exists(onC("empty")));
    // A folder with content is refused as a whole, not emptied first.
    EXPECT_TRUE(fs::exists(onC("full/file.txt")));
    // Clears everything this test and the root put on drive C, so that the refusal below cannot be
    // put down to remaining content. The file goes before its folder because fs::remove takes only
    // empty folders.
    fs::remove_all(onC("WINDOWS"));
    fs::remove(onC("full/file.txt"));
    fs::remove(onC("full"));
    fs::remove(onC("file.txt"));
    EXPECT_FALSE(win::RemoveDirectoryA("C:\\")); // a drive root, even when empty
    EXPECT_TRUE(fs::is_directory(root.driveC()));
}

TEST_F(FilesTest, AttributesAndExistence) {
    writeC("plain.txt", "x");
    writeC("locked.txt", "x");
    makeReadOnly("locked.txt");
    writeC(".profile", "x");
    fs::create_directories(onC(".config"));
    using namespace win;
    // NORMAL is expected only where no other attribute applies. A leading dot gives HIDDEN, which
    // a folder carries together with DIRECTORY.
    struct Case {
        const char* path;
        DWORD attributes;
        bool file;
        bool directory;
    } const cases[] = {
        {"C:\\plain.txt", FILE_ATTRIBUTE_NORMAL, true, false},
        {"C:\\LOCKED.TXT", FILE_ATTRIBUTE_READONLY, true, false},
        {"C:\\.profile", FILE_ATTRIBUTE_HIDDEN, true, false},
        {"C:\\WINDOWS", FILE_ATTRIBUTE_DIRECTORY, false, true},
        {"C:\\", FILE_ATTRIBUTE_DIRECTORY, false, true},
        {"C:\\.config", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, false, true},
        {"C:\\missing", INVALID_FILE_ATTRIBUTES, false, false},
        {"C:\\bad|name", INVALID_FILE_ATTRIBUTES, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The whole value is compared, so an extra attribute fails as surely as a missing one.
        EXPECT_EQ(GetFileAttributesA(c.path), c.attributes);
        // The two existence calls exclude each other: a folder does not count as a file, and a
        // missing or malformed path is neither.
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(DirectoryExists(c.path), c.directory);
    }
}

TEST_F(FilesTest, ReadOnlyAttributeIsTheOwnerWriteBit) {
    writeC("file.txt", "old");
    fs::permissions(onC("file.txt"), fs::perms(0664));
    ASSERT_TRUE(win::SetFileAttributesA("C:\\file.txt", win::FILE_ATTRIBUTE_READONLY));
    // Only the owner's write bit, 0200, is cleared: 0664 becomes 0464, and the group can still
    // write.
    EXPECT_EQ(modeOf("file.txt"), 0464u);
    EXPECT_FALSE(win::WriteWholeFile("C:\\file.txt", "new"));
    EXPECT_FALSE(win::DeleteFileA("C:\\file.txt"));
    EXPECT_EQ(TempRoot::readFile(onC("file.txt")), "old");

    ASSERT_TRUE(win::SetFileAttributesA("C:\\file.txt", win::FILE_ATTRIBUTE_NORMAL));
    // NORMAL puts that one bit back, 0464 to 0664, so the change leaves no trace in the mode.
    EXPECT_EQ(modeOf("file.txt"), 0664u);
    EXPECT_TRUE(win::WriteWholeFile("C:\\file.txt", "new"));
    EXPECT_EQ(TempRoot::readFile(onC("file.txt")), "new");
    EXPECT_FALSE(win::SetFileAttributesA("C:\\missing.txt", win::FILE_ATTRIBUTE_NORMAL));
}

TEST_F(FilesTest, ReadWholeFileGivesEveryByte) {
    // Seven bytes with an explicit length, since the second is zero; the last two lie outside
    // ASCII and must come back unconverted.
    const std::string bytes("a\0b\r\n\xFF\x80", 7);
    writeC("data.bin", bytes);
    writeC("empty.txt", "");
    EXPECT_EQ(win::ReadWholeFile("C:\\DATA.BIN"), bytes);
    // A file without bytes is a successful read, unlike the missing file below, which gives no
    // value at all.
    EXPECT_EQ(win::ReadWholeFile("C:\\empty.txt"), "");
    EXPECT_EQ(win::ReadWholeFile("C:\\missing.txt"), std::nullopt);
    EXPECT_EQ(win::ReadWholeFile("C:\\WINDOWS"), std::nullopt);
    EXPECT_EQ(win::ReadWholeFile("C:\\bad?.txt"), std::nullopt);
}

TEST_F(FilesTest, WriteWholeFileCreatesOrKeepsMode) {
    ASSERT_TRUE(win::WriteWholeFile("C:\\new.ini", "fresh"));
    EXPECT_EQ(TempRoot::readFile(onC("new.ini")), "fresh");
    EXPECT_EQ(modeOf("new.ini"), 0644u);

    writeC("kept.ini", "old");
    // 0600 differs from the 0644 of a new file, so the check below can tell a kept mode from a
    // fresh one.
    fs::permissions(onC("kept.ini"), fs::perms(0600));
    ASSERT_TRUE(win::WriteWholeFile("C:\\KEPT.INI", "replaced"));
    EXPECT_EQ(TempRoot::readFile(onC("kept.ini")), "replaced");
    EXPECT_EQ(modeOf("kept.ini"), 0600u);
    // Writing to KEPT.INI replaced kept.ini under its old spelling instead of adding a second
    // file.
    EXPECT_EQ(namesIn(""), (std::vector<std::string>{"WINDOWS", "kept.ini", "new.ini"}));
}

TEST_F(FilesTest, WriteWholeFileRefusesAndLeavesOldFileWhole) {
    writeC("locked.ini", "old");
    makeReadOnly("locked.ini");
    fs::create_directories(onC("folder.ini"));
    // One path for each reason to refuse: a read-only file, a folder of that name, a missing
    // parent, a forbidden character and an unmapped drive.
    for (const char* path : {"C:\\locked.ini", "C:\\folder.ini", "C:\\missing\\x.ini",
                             "C:\\bad\"name.ini", "Q:\\x.ini"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(win::WriteWholeFile(path, "new"));
    }
    EXPECT_EQ(TempRoot::readFile(onC("locked.ini")), "old");
    EXPECT_EQ(namesIn(""), (std::vector<std::string>{"WINDOWS", "folder.ini", "locked.ini"}));
}

TEST_F(FilesTest, ListingShowsVisibleSubfoldersInSortedOrder) {
    // The accented name is given in UTF-8, where é takes the two bytes C3 A9; the listing must
    // return it as the single byte E9.
    for (const char* folder :
         {"beta", "Alpha", "_under", ".hidden", "Zeta", "\xC3\xA9t\xC3\xA9", "alpha2"})
        fs::create_directories(onC("list") / folder);
    writeC("list/file.txt", "x");
    // A link to a folder is listed like a folder, while the link to a missing target is left out,
    // as are the plain file and the dotted folder.
    fs::create_directory_symlink(onC("list/Alpha"), onC("list/linked"));
    fs::create_symlink(onC("list/missing"), onC("list/broken"));
    // The bracketed entries are what is sorted: ']' (0x5D) sorts after '2',
    // '_' (0x5F) before every letter, folded or not, and 0xE9 after them all.
    EXPECT_EQ(win::ListDirectoryEntries("c:\\LIST"),
              (std::vector<std::string>{"[.]", "[..]", "[_under]", "[alpha2]", "[Alpha]", "[beta]",
                                        "[linked]", "[Zeta]", "[\xE9t\xE9]"}));
}

TEST_F(FilesTest, ListingOfRootAndOfWhatIsNoFolder) {
    EXPECT_EQ(win::ListDirectoryEntries("C:\\"),
              (std::vector<std::string>{"[.]", "[..]", "[WINDOWS]"}));
    // An empty folder still lists its two dot entries, so it can be told from a path that is no
    // folder, which gives no list.
    EXPECT_EQ(win::ListDirectoryEntries("C:\\WINDOWS\\Start Menu\\Programs"),
              (std::vector<std::string>{"[.]", "[..]"}));
    writeC("file.txt", "x");
    EXPECT_EQ(win::ListDirectoryEntries("C:\\missing"), std::nullopt);
    EXPECT_EQ(win::ListDirectoryEntries("C:\\file.txt"), std::nullopt);
}

} // namespace
