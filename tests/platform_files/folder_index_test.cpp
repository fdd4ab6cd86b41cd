// Case-insensitive lookup through the folder index gives what a full reading
// of the folder gives, also after another process has changed the folder
// between two lookups, however soon after the last one.

#include "platform/host_names_internal.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Lookup {
    const char* windowsName; // Windows-1252
    const char* expected;    // host name (UTF-8); empty: not found
};

struct IndexCase {
    const char* name;
    std::vector<const char*> files; // host names in the folder at first
    std::vector<Lookup> before;     // looked up first: builds the index
    const char* otherProcess;       // shell command run in the folder's parent
    std::vector<Lookup> after;      // looked up after the other process
};

const IndexCase kIndexCases[] = {
    {"ExactSpelling", {"Readme.TXT"}, {{"Readme.TXT", "Readme.TXT"}}, "", {}},
    {"OtherCase", {"Readme.TXT"}, {{"README.txt", "Readme.TXT"}, {"readme.tx", ""}}, "", {}},
    {"AccentedLetters",
     {"Café.DAT", "ŠKODA", "Ÿes"},
     {{"CAF\xC9.dat", "Café.DAT"},
      {"\x9Akoda", "ŠKODA"},
      {"\xFF"
       "ES",
       "Ÿes"},
      {"CAFE.DAT", ""}},
     "",
     {}},
    {"FirstSpellingInByteOrderWins",
     {"b.txt", "B.TXT", "B.txt"},
     {{"b.TXT", "B.TXT"}},
     "rm folder/B.TXT",
     {{"b.TXT", "B.txt"}}},
    {"CreatedByAnotherProcess",
     {"a.txt"},
     {{"NEW.TXT", ""}},
     "touch folder/new.txt",
     {{"NEW.TXT", "new.txt"}, {"A.TXT", "a.txt"}}},
    {"DeletedByAnotherProcess",
     {"old.txt", "kept.txt"},
     {{"OLD.TXT", "old.txt"}},
     "rm folder/old.txt",
     {{"OLD.TXT", ""}, {"KEPT.TXT", "kept.txt"}}},
    {"RenamedByAnotherProcess",
     {"a.txt"},
     {{"A.TXT", "a.txt"}, {"B.TXT", ""}},
     "mv folder/a.txt folder/b.txt",
     {{"A.TXT", ""}, {"B.TXT", "b.txt"}}},
    {"ChangedSeveralTimesAtOnce",
     {"one.txt"},
     {{"ONE.TXT", "one.txt"}},
     "rm folder/one.txt && touch folder/Two.txt && mv folder/Two.txt folder/ONE.txt "
     "&& touch folder/three.txt && rm folder/three.txt",
     {{"one.TXT", "ONE.txt"}, {"TWO.TXT", ""}, {"THREE.TXT", ""}}},
    {"MovedInFromAnotherFolder",
     {"a.txt"},
     {{"MOVED.TXT", ""}},
     "mkdir elsewhere && touch elsewhere/Moved.txt && mv elsewhere/Moved.txt folder/",
     {{"MOVED.TXT", "Moved.txt"}}},
    {"FolderReplaced",
     {"x.txt"},
     {{"X.TXT", "x.txt"}},
     "mv folder folder.old && mkdir folder && touch folder/Y.txt",
     {{"X.TXT", ""}, {"y.TXT", "Y.txt"}}},
    {"FolderDeletedAndMadeAgain",
     {"x.txt"},
     {{"X.TXT", "x.txt"}},
     "rm -r folder && mkdir folder && touch folder/X.Txt",
     {{"x.txt", "X.Txt"}}},
    {"ParentRenamedAndFolderMadeAgain",
     {"x.txt"},
     {{"X.TXT", "x.txt"}},
     "cd .. && mv case case.old && mkdir -p case/folder && touch case/folder/z.TXT",
     {{"X.TXT", ""}, {"Z.txt", "z.TXT"}}},
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderIndexTest : public RootTest, public ::testing::WithParamInterface<IndexCase> {
  protected:
    fs::path parent() const { return root.path() / "case"; }
    fs::path folder() const { return parent() / "folder"; }

    void ExpectLookups(const std::vector<Lookup>& lookups) const {
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.windowsName);
            const fs::path found = win::detail::FindEntry(folder(), lookup.windowsName);
            EXPECT_EQ(found, fs::path(lookup.expected));
            // A name that exists with its exact spelling never reaches the scan.
            if (!fs::exists(folder() / win::detail::ToHostName(lookup.windowsName))) {
                EXPECT_EQ(found, win::detail::ScanForEntry(folder(), lookup.windowsName));
            }
        }
    }
};

TEST_P(FolderIndexTest, AgreesWithFullScan) {
    const IndexCase& c = GetParam();
    fs::create_directories(folder());
    for (const char* file : c.files)
        TempRoot::writeFile(folder() / file, "");
    ExpectLookups(c.before);
    if (*c.otherProcess) {
        const std::string command = "cd '" + parent().string() + "' && " + c.otherProcess;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    ExpectLookups(c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderIndexTest, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many changes by this process and others, in one large folder, looked up
// after each: the index follows them all.
using FolderIndex = RootTest;

TEST_F(FolderIndex, LargeFolderFollowsEveryChange) {
    const fs::path folder = root.path() / "large";
    fs::create_directories(folder);
    for (int i = 0; i < 2000; ++i)
        TempRoot::writeFile(folder / ("File" + std::to_string(i) + ".dat"), "");
    EXPECT_EQ(win::detail::FindEntry(folder, "FILE1999.DAT"), "File1999.dat");
    for (int i = 0; i < 2000; i += 2)
        fs::remove(folder / ("File" + std::to_string(i) + ".dat"));
    const std::string command = "cd '" + folder.string() + "' && mv File1.dat Other.dat";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(win::detail::FindEntry(folder, "FILE0.DAT"), fs::path());
    EXPECT_EQ(win::detail::FindEntry(folder, "FILE1.DAT"), fs::path());
    EXPECT_EQ(win::detail::FindEntry(folder, "OTHER.DAT"), "Other.dat");
    EXPECT_EQ(win::detail::FindEntry(folder, "FILE3.DAT"), "File3.dat");
}

} // namespace
