// The copies of a run that writes many files into the same few folders
// (CopyTargets): each answers as LookAtCopyTarget and CopyFileOverA answer,
// puts its file into exactly the folder it looked in, and stamps the copy
// as it was written.

#include "platform/kept_files.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// What stands at C:\dest\target.txt before the copy of C:\src\new.txt.
struct TargetCase {
    const char* name;
    std::function<void(const fs::path& dest, const fs::path& source)> lay;
};

const TargetCase kTargets[] = {
    {"Nothing", [](const fs::path&, const fs::path&) {}},
    {"WritableFile", [](const fs::path& dest,
                        const fs::path&) { TempRoot::writeFile(dest / "target.txt", "old"); }},
    {"ReadOnlyFile",
     [](const fs::path& dest, const fs::path&) {
         TempRoot::writeFile(dest / "target.txt", "old");
         fs::permissions(dest / "target.txt", fs::perms::owner_write, fs::perm_options::remove);
     }},
    {"Folder",
     [](const fs::path& dest, const fs::path&) { fs::create_directory(dest / "target.txt"); }},
    {"LinkToReadOnlyFile",
     [](const fs::path& dest, const fs::path&) {
         TempRoot::writeFile(dest / "kept.txt", "old");
         fs::permissions(dest / "kept.txt", fs::perms::owner_write, fs::perm_options::remove);
         fs::create_symlink("kept.txt", dest / "target.txt");
     }},
    {"TheSourceItself",
     [](const fs::path& dest, const fs::path& source) {
         fs::create_hard_link(source / "new.txt", dest / "target.txt");
     }},
    {"OtherCase", [](const fs::path& dest,
                     const fs::path&) { TempRoot::writeFile(dest / "TARGET.TXT", "old"); }},
};

void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

// What a copy left: whether it succeeded, and the destination folder's
// entries with their bytes (a folder or link as such).
std::string Outcome(bool copied, const fs::path& dest) {
    std::string outcome = copied ? "copied:" : "refused:";
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(dest)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            entries.insert(name + "=link");
        else if (entry.is_directory())
            entries.insert(name + "=folder");
        else
            entries.insert(name + "=" + TempRoot::readFile(entry.path()));
    }
    for (const std::string& entry : entries)
        outcome += " " + entry;
    return outcome;
}

class CopyTargetsCase : public RootTest, public ::testing::WithParamInterface<TargetCase> {
  protected:
    fs::path Lay(const char* folder) {
        const fs::path dest = root.driveC() / folder;
        fs::create_directories(dest);
        GetParam().lay(dest, source);
        return dest;
    }
    void SetUp() override {
        fs::create_directories(source);
        TempRoot::writeFile(source / "new.txt", "new");
    }
    const fs::path source = root.driveC() / "src";
};

TEST_P(CopyTargetsCase, AnswersAsALookAndACopyOfTheirOwn) {
    const fs::path alone = Lay("alone");
    const auto looked = win::LookAtCopyTarget("C:\\alone\\target.txt");
    ASSERT_TRUE(looked);
    const bool copiedAlone =
        win::CopyFileOverA("C:\\src\\new.txt", "C:\\alone\\target.txt", looked->entry).has_value();

    const fs::path held = Lay("held");
    win::CopyTargets targets;
    const auto target = targets.Look("C:\\held\\target.txt");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->entry.has_value(), looked->entry.has_value());
    EXPECT_EQ(target->entryIsFolder, looked->entryIsFolder);
    const auto made = targets.CopyOver("C:\\src\\new.txt", target->entry);

    EXPECT_EQ(Outcome(made.has_value(), held), Outcome(copiedAlone, alone));
    if (made) {
        // The stamp is the copy's as it is on disk now.
        EXPECT_EQ(win::GetEntryStampA("C:\\held\\target.txt"), made->stamp);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CopyTargetsCase, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

class CopyTargetsTest : public RootTest {
  protected:
    void SetUp() override {
        fs::create_directories(root.driveC() / "src");
        fs::create_directories(root.driveC() / "dest");
        TempRoot::writeFile(root.driveC() / "src/new.txt", "new");
    }
};

// A folder renamed away between the look and the copy: the copy goes where
// the look was, not into a folder that took the name since.
TEST_F(CopyTargetsTest, CopyGoesIntoTheFolderLookedIn) {
    win::CopyTargets targets;
    const auto target = targets.Look("C:\\dest\\a.txt");
    ASSERT_TRUE(target);
    fs::rename(root.driveC() / "dest", root.driveC() / "moved");
    fs::create_directories(root.driveC() / "dest");
    ASSERT_TRUE(targets.CopyOver("C:\\src\\new.txt", target->entry));
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "moved/a.txt"), "new");
    EXPECT_FALSE(fs::exists(root.driveC() / "dest/a.txt"));
}

// The folder held for earlier copies is given up once the path leads to
// another folder: later copies go into the folder the path names now.
TEST_F(CopyTargetsTest, LaterLooksFollowAFolderReplacedSince) {
    win::CopyTargets targets;
    const auto first = targets.Look("C:\\dest\\a.txt");
    ASSERT_TRUE(first && targets.CopyOver("C:\\src\\new.txt", first->entry));
    fs::rename(root.driveC() / "dest", root.driveC() / "moved");
    fs::create_directories(root.driveC() / "dest");
    const auto second = targets.Look("C:\\dest\\b.txt");
    ASSERT_TRUE(second);
    EXPECT_NE(second->folder, first->folder);
    ASSERT_TRUE(targets.CopyOver("C:\\src\\new.txt", second->entry));
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "dest/b.txt"), "new");
    EXPECT_FALSE(fs::exists(root.driveC() / "moved/b.txt"));
}

// A file that another process put in the target's place after the look
// stays, and the copy fails.
TEST_F(CopyTargetsTest, AFileThatCameAfterTheLookStays) {
    for (const bool wasThere : {false, true}) {
        const fs::path file = root.driveC() / "dest/c.txt";
        fs::remove(file);
        if (wasThere)
            TempRoot::writeFile(file, "looked at");
        win::CopyTargets targets;
        const auto target = targets.Look("C:\\dest\\c.txt");
        ASSERT_TRUE(target);
        // Moved aside rather than deleted, so that the new file cannot have
        // its inode.
        if (wasThere)
            fs::rename(file, root.driveC() / "aside.txt");
        TempRoot::writeFile(file, "someone else's");
        EXPECT_FALSE(targets.CopyOver("C:\\src\\new.txt", target->entry)) << wasThere;
        EXPECT_EQ(TempRoot::readFile(file), "someone else's") << wasThere;
    }
}

// A file made read-only after the look is refused, as a copy by path
// refuses it.
TEST_F(CopyTargetsTest, AFileMadeReadOnlyAfterTheLookStays) {
    const fs::path file = root.driveC() / "dest/d.txt";
    TempRoot::writeFile(file, "old");
    win::CopyTargets targets;
    const auto target = targets.Look("C:\\dest\\d.txt");
    ASSERT_TRUE(target && target->entry);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(targets.CopyOver("C:\\src\\new.txt", target->entry));
    EXPECT_EQ(TempRoot::readFile(file), "old");
}

TEST_F(CopyTargetsTest, NoFolderNoCopy) {
    win::CopyTargets targets;
    EXPECT_FALSE(targets.Look("C:\\missing\\a.txt"));
    EXPECT_FALSE(targets.CopyOver("C:\\src\\new.txt", std::nullopt));
    EXPECT_FALSE(fs::exists(root.driveC() / "missing"));
}

} // namespace
