// Image drives of the stand-in: the drives file's image lines, the file
// calls on the drive, which read the disc and never write to it, and a
// changed image unpacked again.

#include "platform/drives.h"
#include "platform/drives_report.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "tests/discs/made_images.h"
#include "tests/support/temp_root.h"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Content of disc1. SETUP.INI is on this disc and not on disc2, so finding it shows which of the
// two is in the drive.
const DiscFiles kFiles = {
    {"SETUP.INI", "[setup]\r\n"},
    {"GAME/PLAY.TXT", "play\r\n"},
};

// Gives the tests two small ISO images but no drives file: a test first writes its own with
// WriteDrives and then looks up a drive.
class ImageDriveTest : public RootTest {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps googletest from running the test body, so the tests need no
        // check of their own for the tools.
        if (const std::string missing = DiscToolsMissing(); !missing.empty())
            GTEST_SKIP() << missing;
        images = root.path() / "images";
        MakeIso(images / "disc1.iso", "DISC1", kFiles);
        MakeIso(images / "disc2.iso", "DISC2", {{"DISC2.TXT", "two\r\n"}});
    }

    void WriteDrives(const std::string& lines) const {
        TempRoot::writeFile(root.path() / "drives", "C=drive_c\r\nZ=/\r\n" + lines);
    }

    fs::path images;
};

struct LinesCase {
    const char* name;
    const char* lines; // after C= and Z=; {images} stands for the images' folder
    bool imageDrive;
    // Number of images on the drive; 0 for a drive that is a folder.
    std::size_t discs;
    const char* fileInDrive; // a file of the disc in the drive
};

// Googletest finds this by argument lookup and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveLinesTest : public ImageDriveTest, public ::testing::WithParamInterface<LinesCase> {};

// Puts the folder in place of each {images}, 8 characters long, searching from the start again
// after a replacement. With /t/images, "D:image={images}/disc1.iso" becomes
// "D:image=/t/images/disc1.iso". The folder must not contain "{images}" itself, or the loop would
// not end.
std::string Replaced(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("{images}")) != std::string::npos;)
        text.replace(at, 8, folder);
    return text;
}

TEST_P(DriveLinesTest, LinesMakeTheDriveTheyName) {
    const LinesCase& c = GetParam();
    WriteDrives(Replaced(c.lines, images.string()));
    const auto drive = win::FindDrive('D');
    ASSERT_TRUE(drive.has_value());
    EXPECT_EQ(drive->discs.has_value(), c.imageDrive);
    // A folder drive has no discs value to ask, so it counts as 0 images.
    EXPECT_EQ(drive->discs ? drive->discs->images.size() : 0u, c.discs);
    EXPECT_TRUE(win::FileExists(std::string("D:\\") + c.fileInDrive)) << c.fileInDrive;
}

// The cases fix how several lines for one letter combine: image lines add up, "image*" marks the
// disc in the drive, and between a folder line and image lines the later kind wins. The folder
// case uses disc1.iso.files, the folder MakeIso leaves beside the image. The last case gives a
// path relative to the root.
INSTANTIATE_TEST_SUITE_P(
    Lines, DriveLinesTest,
    ::testing::Values(
        LinesCase{"OneImage", "D:image={images}/disc1.iso\r\n", true, 1, "SETUP.INI"},
        LinesCase{"FirstOfTwoInTheDrive",
                  "D:image={images}/disc1.iso\r\nD:image={images}/disc2.iso\r\n", true, 2,
                  "SETUP.INI"},
        LinesCase{"MarkedSecondInTheDrive",
                  "D:image={images}/disc1.iso\r\nd:image*={images}/disc2.iso\r\n", true, 2,
                  "DISC2.TXT"},
        LinesCase{"FolderLineAfterImagesWins",
                  "D:image={images}/disc1.iso\r\nD={images}/disc1.iso.files\r\n", false, 0,
                  "GAME\\PLAY.TXT"},
        LinesCase{"ImagesAfterFolderLineWin", "D={images}\r\nD:image={images}/disc2.iso\r\n", true,
                  1, "DISC2.TXT"},
        LinesCase{"ImageFromTheRoot", "D:image=images/disc2.iso\r\n", true, 1, "DISC2.TXT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDriveTest, AnImageThatCannotBeReadMapsNoDriveAndIsNamed) {
    TempRoot::writeFile(images / "bad.iso", "no disc\n");
    WriteDrives("D:image=" + (images / "bad.iso").string() +
                "\r\nE:image=" + (images / "disc2.iso").string() + "\r\n");
    std::vector<std::string> said;
    // The callback holds a reference to the local list, so it has to be replaced by an empty one
    // before the test returns. The checks in between are EXPECTs, which do not leave the function
    // early.
    win::SetDrivesFileReport([&](const std::string& message) { said.push_back(message); });
    EXPECT_FALSE(win::FindDrive('D').has_value());
    EXPECT_TRUE(win::FindDrive('E').has_value()) << "the other drive still maps";
    win::SetDrivesFileReport([](const std::string&) {});
    // Two drives were looked up, but the one bad line gives one message.
    ASSERT_EQ(said.size(), 1u);
    // The C and Z lines are 1 and 2, so the first line passed to WriteDrives is 3.
    EXPECT_NE(said[0].find("Line 3 of the drives file"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("The disc image " + (images / "bad.iso").string() +
                           " cannot be used: it is not an ISO 9660 disc image"),
              std::string::npos)
        << said[0];
}

// One way to write to a drive. The function returns true when the write succeeded, so the test
// expects false.
struct WriteCase {
    const char* name;
    std::function<bool(const std::string& drive)> write; // drive: "D:\" or the copy's Z: path
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// The names used here matter: SETUP.INI, GAME and EMPTY exist on the disc the test makes, so that
// a refusal cannot come from a missing target.
const WriteCase kWrites[] = {
    {"WriteNewFile", [](const std::string& d) { return win::WriteWholeFile(d + "NEW.TXT", "x"); }},
    {"OverwriteFile",
     [](const std::string& d) { return win::WriteWholeFile(d + "SETUP.INI", "x"); }},
    {"CreateNewFile",
     [](const std::string& d) {
         // WriteNewFile answers with an enum, so the result is compared to get the bool the case
         // needs.
         return win::WriteNewFile(d + "GAME\\NEW.TXT", "x") == win::NewFile::Written;
     }},
    {"CopyOnto",
     [](const std::string& d) {
         // The source lies on drive C and is written by the test beforehand; without it the copy
         // would fail for the wrong reason.
         return win::CopyFileA(R"(C:\WINDOWS\SOURCE.TXT)", d + "COPY.TXT", false);
     }},
    {"CreateFolder", [](const std::string& d) { return win::CreateDirectoryA(d + "NEWDIR"); }},
    {"DeleteFile", [](const std::string& d) { return win::DeleteFileA(d + "GAME\\PLAY.TXT"); }},
    {"RemoveEmptyFolder", [](const std::string& d) { return win::RemoveDirectoryA(d + "EMPTY"); }},
    {"ClearReadOnly",
     [](const std::string& d) {
         return win::SetFileAttributesA(d + "SETUP.INI", win::FILE_ATTRIBUTE_NORMAL);
     }},
    {"OpenRecordFile",
     [](const std::string& d) { return win::RecordFile::Open(d + "LOG.TXT", ' ').has_value(); }},
};

class ReadOnlyDriveTest : public ImageDriveTest, public ::testing::WithParamInterface<WriteCase> {};

// Every write fails, through the drive and through the copy's own path on
// Z:, whatever the permission bits (the tests run as root); the disc and
// its image stay as they were.
TEST_P(ReadOnlyDriveTest, WritesFailAndChangeNothing) {
    // An ISO made from files alone gets the folder EMPTY only through a file in it, hence .keep,
    // which is taken out of the unpacked copy further down.
    DiscFiles files = kFiles;
    files["EMPTY/.keep"] = "";
    // Replaces the image from SetUp before drive D is first looked up, so the copy is made from
    // this one.
    MakeIso(images / "disc1.iso", "DISC1", files);
    TempRoot::writeFile(root.driveC() / "WINDOWS/SOURCE.TXT", "source");
    WriteDrives("D:image=" + (images / "disc1.iso").string() + "\r\n");
    const auto drive = win::FindDrive('D');
    ASSERT_TRUE(drive.has_value());
    // With .keep still there, RemoveEmptyFolder would fail because the folder is not empty, and
    // would prove nothing about the drive. It has to go before the listing is taken.
    fs::remove(drive->host / "EMPTY/.keep"); // made writable by root alone, for the test
    const std::string image = FileChecksum(images / "disc1.iso");
    // Runs at once and keeps the paths in the copy, not the bytes; the content of SETUP.INI is
    // checked separately at the end.
    const auto copyBefore = [&] {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(drive->host))
            listing += entry.path().string() + "\n";
        return listing;
    }();
    const auto onZ = win::ToWindowsPath(drive->host / "x");
    ASSERT_TRUE(onZ.has_value());
    ASSERT_EQ(onZ->substr(0, 3), "D:\\") << "the copy is seen as drive D";
    // Built by hand, since ToWindowsPath answers with D: for this folder. A host path /a/b becomes
    // Z:\a\b.
    std::string zPath = "Z:" + (drive->host.string());
    for (char& c : zPath)
        if (c == '/')
            c = '\\';
    for (const std::string& base : {std::string("D:\\"), zPath + "\\"}) {
        EXPECT_FALSE(GetParam().write(base)) << base;
        EXPECT_EQ(FileChecksum(images / "disc1.iso"), image);
    }
    std::string listing;
    for (const auto& entry : fs::recursive_directory_iterator(drive->host))
        listing += entry.path().string() + "\n";
    EXPECT_EQ(listing, copyBefore);
    EXPECT_EQ(win::ReadWholeFile("D:\\SETUP.INI"), "[setup]\r\n");
    EXPECT_NE(win::GetFileAttributesA("D:\\SETUP.INI") & win::FILE_ATTRIBUTE_READONLY, 0u);
}

INSTANTIATE_TEST_SUITE_P(Writes, ReadOnlyDriveTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDriveTest, ListingShowsTheDiscsFoldersAndNotTheLabelFile) {
    WriteDrives("D:image=" + (images / "disc1.iso").string() + "\r\n");
    const auto entries = win::ListDirectoryEntries("D:\\");
    ASSERT_TRUE(entries.has_value());
    // Folders stand in brackets. The expected list holds neither the label file nor SETUP.INI.
    EXPECT_EQ(*entries, (std::vector<std::string>{"[.]", "[..]", "[GAME]"}));
    EXPECT_NE(win::GetFileAttributesA("D:\\.windows-label") & win::FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The drives file is written once; the second read has to notice the new image by itself.
TEST_F(ImageDriveTest, AChangedImageIsUnpackedAgain) {
    WriteDrives("D:image=" + (images / "disc1.iso").string() + "\r\n");
    ASSERT_EQ(win::ReadWholeFile("D:\\GAME\\PLAY.TXT"), "play\r\n");
    // Kept before the image is made again, as the new copy gets another folder. A host path from
    // an earlier FindDrive therefore does not lead to the current content.
    const fs::path first = win::FindDrive('D')->host;
    MakeIso(images / "disc1.iso", "DISC1", {{"GAME/PLAY.TXT", "changed\r\n"}});
    EXPECT_EQ(win::ReadWholeFile("D:\\GAME\\PLAY.TXT"), "changed\r\n");
    EXPECT_NE(win::FindDrive('D')->host, first);
}

} // namespace
