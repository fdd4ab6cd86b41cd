// Putting back the files that the installer kept in unin.bak: each goes to
// its original place over what stands there (the logged file, deleted or
// not) unless that changed since the installation wrote it, when the kept
// file goes beside it under a backup name that is free; folders that are
// gone are made again, and one that cannot go back
// stays kept with the index, the removal stopped with its name. The kept
// files are the installation's own to the leftover count; the user's files
// that come back into the installation folder are leftovers.

#include "common/line_list.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/kept_files.h"
#include "remove/logic/leftovers.h"
#include "remove/logic/restore_backups.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kInstall = "C:\\inst";

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    lstat(file.c_str(), &info);
    return info.st_mode & 07777;
}

class KeptFilesTest : public RootTest {
  protected:
    fs::path Host(const std::string& relative) const { return root.driveC() / relative; }
    // Keeps bytes with a mode as the installer would, under the next number.
    void Keep(const std::string& original, const std::string& bytes, mode_t mode) {
        const std::string number = "0000000" + std::to_string(++count_);
        const fs::path kept = Host("inst/unin.bak") / number;
        TempRoot::writeFile(kept, bytes);
        chmod(kept.c_str(), mode);
        index_ += number + '\t' + original + "\r\n";
        TempRoot::writeFile(Host("inst/unin.bak/index.ini"), index_);
    }

  private:
    int count_ = 0;
    std::string index_;
};

// What stands at the original place when the kept file goes back.
struct PlaceCase {
    const char* name;
    std::function<void(const fs::path& original)> before;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PutBackTest : public KeptFilesTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PutBackTest, GoesBackWithItsBytesAndMode) {
    const fs::path original = Host("users/deep/notes.txt");
    fs::create_directories(original.parent_path());
    GetParam().before(original);
    Keep("C:\\users\\deep\\notes.txt", "the user's notes", 0640);
    TempRoot::writeFile(Host("inst/unin.ini"), "log");

    uninstall::RestoreKeptFiles(kInstall);
    EXPECT_EQ(TempRoot::readFile(original), "the user's notes");
    EXPECT_EQ(ModeOf(original), 0640u);
    EXPECT_FALSE(fs::exists(Host("inst/unin.bak")));
    EXPECT_TRUE(fs::exists(Host("inst/unin.ini")));
}

INSTANTIATE_TEST_SUITE_P(Places, PutBackTest,
                         ::testing::Values(PlaceCase{"Deleted", [](const fs::path&) {}},
                                           PlaceCase{"InstalledCopyStillThere",
                                                     [](const fs::path& original) {
                                                         TempRoot::writeFile(original, "installed");
                                                     }},
                                           PlaceCase{"FolderGone",
                                                     [](const fs::path& original) {
                                                         fs::remove_all(
                                                             original.parent_path().parent_path());
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptFilesTest, OneThatCannotGoBackStopsTheRemovalAndStaysKept) {
    fs::create_directories(Host("users/notes.txt")); // a folder in its place now
    Keep("C:\\users\\notes.txt", "the user's notes", 0644);
    Keep("C:\\users\\other.txt", "other notes", 0644);
    try {
        uninstall::RestoreKeptFiles(kInstall);
        ADD_FAILURE() << "a kept file was lost";
    } catch (const win::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "These files could not be put back: C:\\users\\notes.txt (kept as "
                  "C:\\inst\\unin.bak\\00000001)");
    }
    EXPECT_EQ(TempRoot::readFile(Host("inst/unin.bak/00000001")), "the user's notes");
    EXPECT_TRUE(fs::exists(Host("inst/unin.bak/index.ini")));
    EXPECT_EQ(TempRoot::readFile(Host("users/other.txt")), "other notes");
    // A second removal puts back what is left once the way is free.
    fs::remove(Host("users/notes.txt"));
    uninstall::RestoreKeptFiles(kInstall);
    EXPECT_EQ(TempRoot::readFile(Host("users/notes.txt")), "the user's notes");
    EXPECT_FALSE(fs::exists(Host("inst/unin.bak")));
}

TEST_F(KeptFilesTest, KeptFilesAreNoLeftoversButUsersFilesInsideAre) {
    TempRoot::writeFile(Host("inst/prog.exe"), "installed");
    TempRoot::writeFile(Host("inst/readme.txt"), "installed over the user's");
    Keep("C:\\inst\\readme.txt", "the user's readme", 0644);
    Keep("C:\\WINDOWS\\user.ini", "the user's settings", 0644);
    const LineList un(std::vector<std::string>{
        "Product", "C:\\inst\\prog.exe", "C:\\inst\\readme.txt", "+C:\\group\\", ":C:\\inst\\"});
    const uninstall::Leftovers leftovers = uninstall::FindLeftovers(un, kInstall);
    EXPECT_EQ(leftovers.files, 1u);
    EXPECT_EQ(leftovers.folders, 0u);
}

// The backup names that are taken already beside the changed file.
struct TakenNamesCase {
    const char* name;
    std::map<std::string, std::string> taken;
    const char* keptAs;
};

void PrintTo(const TakenNamesCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptBesideTest : public KeptFilesTest,
                       public ::testing::WithParamInterface<TakenNamesCase> {};

TEST_P(KeptBesideTest, TakesTheFirstFreeNameAndReplacesNoBackup) {
    const fs::path folder = Host("users");
    TempRoot::writeFile(folder / "notes.txt", "installed");
    const auto stamp = win::GetEntryStampA("C:\\users\\notes.txt");
    ASSERT_TRUE(stamp);
    TempRoot::writeFile(Host("inst/unin.bak/written.ini"),
                        std::to_string(stamp->inode) + '\t' + std::to_string(stamp->size) + '\t' +
                            std::to_string(stamp->modifiedNs) + "\tC:\\users\\notes.txt\r\n");
    Keep("C:\\users\\notes.txt", "the user's notes", 0640);
    // The user writes the file anew after the install.
    fs::remove(folder / "notes.txt");
    TempRoot::writeFile(folder / "notes.txt", "the user's new notes");
    std::map<std::string, std::string> expected{{"notes.txt", "the user's new notes"},
                                                {GetParam().keptAs, "the user's notes"}};
    for (const auto& [name, bytes] : GetParam().taken) {
        TempRoot::writeFile(folder / name, bytes);
        expected[name] = bytes;
    }

    EXPECT_EQ(uninstall::RestoreKeptFiles(kInstall),
              std::vector<std::string>{
                  "C:\\users\\notes.txt is not the file the installation put there, and stays; "
                  "the file it replaced is kept as C:\\users\\" +
                  std::string(GetParam().keptAs)});
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = TempRoot::readFile(entry.path());
    EXPECT_EQ(files, expected);
    EXPECT_EQ(ModeOf(folder / GetParam().keptAs), 0640u);
    EXPECT_FALSE(fs::exists(Host("inst/unin.bak")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeptBesideTest,
    ::testing::Values(TakenNamesCase{"NoneTaken", {}, "notes.txt.bak"},
                      TakenNamesCase{
                          "UsersOwnBackup", {{"notes.txt.bak", "mine"}}, "notes.txt.001.bak"},
                      TakenNamesCase{"OtherCaseTaken",
                                     {{"NOTES.TXT.BAK", "mine"}, {"notes.txt.001.bak", "older"}},
                                     "notes.txt.002.bak"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
