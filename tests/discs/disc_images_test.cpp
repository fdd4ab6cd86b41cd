// The readers of disc images on images that the real tools made: the label
// and the files as each kind of image holds them, read through the reader
// and through the unpacked copy; and the images that are refused, with a
// message that names them.

#include "platform/disc_copies.h"
#include "platform/disc_images.h"
#include "tests/discs/made_images.h"
#include "tests/support/temp_root.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// BIG.DAT is 70003 bytes, which at 2048 bytes a sector is 34 full sectors and 371 bytes more. Its
// closing "end" lies in that last part, so a reader that stops early or returns the padding too
// fails the comparison.
const DiscFiles kCdFiles = {
    {"README.TXT", "Read me first\r\n"},
    {"DATA/Long Name File.txt", "a long name\r\n"},
    {"DATA/BIG.DAT", std::string(70000, 'x') + "end"},
};
// INNER.TXT is too long for one 512-byte sector and lies in a subfolder, so reading it takes more
// than the root folder and a single sector.
const DiscFiles kFloppyFiles = {
    {"README.TXT", "On the floppy\r\n"},
    {"SUB/INNER.TXT", std::string(5000, 'y')},
};

struct ImageCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Makes the image in a folder; returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    win::DiscKind kind;
    const char* label;
    // Parts are joined by "/" and compared exactly, case included; the same text is then used as a
    // path below the unpacked copy.
    const char* file; // a file the disc holds, as the reader names it
    std::string bytes;
};

// GoogleTest finds this overload by the argument's type; without it, a failing case would be shown
// as raw bytes.
void PrintTo(const ImageCase& c, std::ostream* out) {
    *out << c.name;
}

fs::path Iso(const fs::path& folder, bool joliet) {
    MakeIso(folder / "game.iso", "GAMEDISC", kCdFiles, joliet);
    return folder / "game.iso";
}

// The plain track.iso stays in the folder beside the sheet; the path returned is the sheet's,
// since that is what the reader opens.
fs::path CueBin(const fs::path& folder, BinMode mode) {
    MakeIso(folder / "track.iso", "MIXEDCD", kCdFiles);
    return MakeCueBin(folder / "track.iso", folder, "mixed", mode, 300);
}

const ImageCase kImages[] = {
    {"IsoWithJoliet", [](const fs::path& f) { return Iso(f, true); }, win::DiscKind::Cd, "GAMEDISC",
     "DATA/Long Name File.txt", "a long name\r\n"},
    {"IsoPrimaryNamesOnly", [](const fs::path& f) { return Iso(f, false); }, win::DiscKind::Cd,
     "GAMEDISC", "README.TXT", "Read me first\r\n"},
    {"IsoFileOfManySectors", [](const fs::path& f) { return Iso(f, true); }, win::DiscKind::Cd,
     "GAMEDISC", "DATA/BIG.DAT", std::string(70000, 'x') + "end"},
    {"CueMode1Raw", [](const fs::path& f) { return CueBin(f, BinMode::Mode1Raw); },
     win::DiscKind::Cd, "MIXEDCD", "DATA/BIG.DAT", std::string(70000, 'x') + "end"},
    {"CueMode2Raw", [](const fs::path& f) { return CueBin(f, BinMode::Mode2Raw); },
     win::DiscKind::Cd, "MIXEDCD", "DATA/Long Name File.txt", "a long name\r\n"},
    {"CueMode1Cooked", [](const fs::path& f) { return CueBin(f, BinMode::Mode1Cooked); },
     win::DiscKind::Cd, "MIXEDCD", "README.TXT", "Read me first\r\n"},
    {"Floppy",
     [](const fs::path& f) {
         MakeFloppy(f / "disk1.img", "INSTALL1", kFloppyFiles);
         return f / "disk1.img";
     },
     win::DiscKind::Floppy, "INSTALL1", "SUB/INNER.TXT", std::string(5000, 'y')},
};

// RootTest already brings GoogleTest's Test base, so only the parameter interface is added here;
// TestWithParam would bring in a second one.
class DiscImageTest : public RootTest, public ::testing::WithParamInterface<ImageCase> {
  protected:
    void SetUp() override {
        // An empty string means the tools are there; otherwise the text is the reason shown, and
        // skipping in SetUp keeps the test body from running.
        if (const std::string missing = DiscToolsMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

// Finds the file by its joined path and puts its runs together in the order the entry lists them.
// A file that is not found fails the test and gives an empty string.
std::string ReadEntry(const win::OpenedDisc& disc, const std::string& path) {
    for (const win::VolumeEntry& entry : disc.volume().entries) {
        std::string joined;
        // The separator goes before each name but the first: "DATA" and "BIG.DAT" become
        // "DATA/BIG.DAT".
        for (const std::string& name : entry.path)
            joined += (joined.empty() ? "" : "/") + name;
        if (joined != path || entry.folder)
            continue;
        std::string bytes;
        for (const win::VolumeRun& run : entry.runs) {
            std::string piece(run.length, '\0');
            // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used
            // in a function that returns a string.
            EXPECT_TRUE(disc.Read(run.offset, piece.data(), piece.size()));
            bytes += piece;
        }
        return bytes;
    }
    ADD_FAILURE() << path << " is not on the disc";
    return {};
}

TEST_P(DiscImageTest, ReaderAndCopyGiveTheLabelAndTheFiles) {
    const ImageCase& c = GetParam();
    const fs::path image = c.make(root.path() / "images");
    // Taken before anything opens the image and compared at the end, so that neither reading nor
    // unpacking may change a byte of it.
    const std::string before = FileChecksum(image);
    std::string failure;
    const auto disc = win::OpenedDisc::Open(image, failure);
    ASSERT_TRUE(disc.has_value()) << failure;
    EXPECT_EQ(disc->kind(), c.kind);
    EXPECT_EQ(disc->volume().label, c.label);
    EXPECT_EQ(ReadEntry(*disc, c.file), c.bytes);

    const auto copy = win::DiscCopyFolder(root.path(), image, failure);
    ASSERT_TRUE(copy.has_value()) << failure;
    EXPECT_EQ(TempRoot::readFile(*copy / c.file), c.bytes);
    // The copy keeps the disc's label in a file of its own, ended by a newline.
    EXPECT_EQ(TempRoot::readFile(*copy / ".windows-label"), std::string(c.label) + "\n");
    struct stat info {};
    ASSERT_EQ(stat((*copy / c.file).c_str(), &info), 0);
    // 0222 is the write bit of owner, group and others. The mode is checked instead of trying to
    // write, because root could write in spite of it.
    EXPECT_EQ(info.st_mode & 0222, 0u) << "a file of a disc is read-only";
    EXPECT_EQ(FileChecksum(image), before);
}

INSTANTIATE_TEST_SUITE_P(Images, DiscImageTest, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    // Makes the bad image in a folder; returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    // Looked for anywhere in the message, so "it is cut off" also matches when details follow it.
    const char* reason; // what the message says after the image's name
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// Shortens the image in place to its first bytes; a file no longer than that keeps its content.
fs::path CutOff(const fs::path& image, std::size_t keep) {
    const std::string bytes = TempRoot::readFile(image);
    TempRoot::writeFile(image, bytes.substr(0, keep));
    return image;
}

fs::path Written(const fs::path& file, const std::string& bytes) {
    TempRoot::writeFile(file, bytes);
    return file;
}

// The first case keeps 40000 bytes: ISO 9660 puts its first volume descriptor at 16 * 2048 =
// 32768, so the disc is still recognised, but BIG.DAT alone needs more than is left. The text of
// 100000 bytes reaches past that descriptor's place, so it must be refused for its content and not
// its length.
const RefusalCase kRefusals[] = {
    {"TruncatedIso", [](const fs::path& f) { return CutOff(Iso(f, true), 40000); },
     "it is cut off"},
    {"TextNamedIso", [](const fs::path& f) { return Written(f / "notes.iso", "Just a text\n"); },
     "it is not an ISO 9660 disc image"},
    {"TextOfManySectorsNamedIso",
     [](const fs::path& f) { return Written(f / "long.iso", std::string(100000, 't')); },
     "it is not an ISO 9660 disc image"},
    {"FloppyNamedIso",
     [](const fs::path& f) {
         MakeFloppy(f / "disk.img", "DISK", kFloppyFiles);
         // Only the name changes, so the name picks the reader and the content must then make it
         // refuse.
         fs::rename(f / "disk.img", f / "disk.iso");
         return f / "disk.iso";
     },
     "it is not an ISO 9660 disc image"},
    {"TruncatedFloppy",
     [](const fs::path& f) {
         MakeFloppy(f / "disk.img", "DISK", kFloppyFiles);
         return CutOff(f / "disk.img", 100000);
     },
     "it is cut off"},
    {"TextNamedImg", [](const fs::path& f) { return Written(f / "notes.img", "Just a text\n"); },
     "it is not a FAT12 floppy image"},
    {"IsoNamedImg",
     [](const fs::path& f) {
         fs::rename(Iso(f, true), f / "game.img");
         return f / "game.img";
     },
     "it is not a FAT12 floppy image"},
    {"CueWithoutItsBin",
     [](const fs::path& f) {
         const fs::path cue = CueBin(f, BinMode::Mode1Raw);
         // Removed only after the sheet is made, so the sheet itself is sound and names a file
         // that is gone.
         fs::remove(f / "mixed.bin");
         return cue;
     },
     "the track file mixed.bin it names is not beside it"},
    {"CueNamingAFileElsewhere",
     [](const fs::path& f) {
         return Written(f / "away.cue", "FILE \"../elsewhere.bin\" BINARY\n  TRACK 01 "
                                        "MODE1/2352\n    INDEX 01 00:00:00\n");
     },
     "its FILE line names \"../elsewhere.bin\", which is not a file beside the sheet"},
    {"CueSayingRawOverCookedSectors",
     [](const fs::path& f) {
         // An ISO file holds bare sectors of 2048 bytes, while the sheet below claims raw ones of
         // 2352.
         MakeIso(f / "plain.bin", "PLAIN", kCdFiles);
         return Written(
             f / "plain.cue",
             "FILE \"plain.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
     },
     "its data track in plain.bin is not of the mode it says"},
    {"CueOfAudioOnly",
     [](const fs::path& f) {
         // Ten whole raw sectors, so the size gives no cause for refusal and the track's type
         // must.
         Written(f / "music.bin", std::string(2352 * 10, 'a'));
         return Written(f / "music.cue",
                        "FILE \"music.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
     },
     "its first track is an audio track, so it holds no files"},
    {"TextNamedCue", [](const fs::path& f) { return Written(f / "notes.cue", "Just a text\n"); },
     "it is not a CUE sheet: it names no track"},
    {"UnknownName", [](const fs::path& f) { return Written(f / "game.nrg", "whatever"); },
     "its name says no kind of image (.iso, .cue, .img, .ima or .vfd)"},
};

class RefusedImageTest : public RootTest, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    void SetUp() override {
        if (const std::string missing = DiscToolsMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

TEST_P(RefusedImageTest, MessageNamesTheImageAndNothingIsUnpacked) {
    const RefusalCase& c = GetParam();
    fs::create_directories(root.path() / "images");
    const fs::path image = c.make(root.path() / "images");
    std::string failure;
    EXPECT_FALSE(win::OpenedDisc::Open(image, failure).has_value());
    // The search for ": " starts at the image's path, so a colon before it does not end the prefix
    // early. If the path is missing, both searches give npos, npos + 2 wraps to 1, and the one
    // character left fails the comparison.
    EXPECT_EQ(failure.substr(0, failure.find(": ", failure.find(image.string())) + 2),
              "The disc image " + image.string() + " cannot be used: ");
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    std::string again;
    EXPECT_FALSE(win::DiscCopyFolder(root.path(), image, again).has_value());
    // Unpacking must refuse with the very message that opening gives.
    EXPECT_EQ(again, failure);
    std::error_code error;
    const fs::path copies = root.path() / "discs";
    // The folder may be absent or empty; a leftover folder under a temporary name would fail this
    // too.
    EXPECT_TRUE(!fs::exists(copies) || fs::is_empty(copies)) << "no half copy is left";
}

INSTANTIATE_TEST_SUITE_P(Images, RefusedImageTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A copy half made by a process that was killed is never used, and the
// next unpacking removes it, its closed folders included.
TEST_F(RootTest, HalfCopyOfAKilledProcessIsRemovedByTheNextUnpacking) {
    if (const std::string missing = DiscToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    // Gives a process id that did exist and has ended, as a killed unpacking would leave in its
    // folder's name.
    const pid_t ended = fork();
    // _exit leaves the child at once, without running the parent's exit handlers or flushing its
    // copied output buffers.
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still holds its process id and could pass for a
    // running process.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const fs::path half =
        root.path() / "discs" / (".unpacking-" + std::to_string(ended) + "-AbCdEf");
    TempRoot::writeFile(half / "SUB/PART.DAT", "part");
    // Without write permission on SUB, a user other than root cannot delete PART.DAT, so the
    // removal has to open the folder first.
    fs::permissions(half / "SUB", fs::perms::owner_read | fs::perms::owner_exec);
    MakeIso(root.path() / "images/game.iso", "GAME", kCdFiles);
    std::string failure;
    const auto copy = win::DiscCopyFolder(root.path(), root.path() / "images/game.iso", failure);
    ASSERT_TRUE(copy.has_value()) << failure;
    EXPECT_FALSE(fs::exists(half));
    EXPECT_EQ(TempRoot::readFile(*copy / "README.TXT"), "Read me first\r\n");
}

} // namespace
