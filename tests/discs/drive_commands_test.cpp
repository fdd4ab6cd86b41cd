// The launcher's --map-drive and --unmap-drive, run as processes on a
// temporary root: what they write into the drives file, and the refusals,
// which name the image and leave the file as it was.

#include "launcher/logic/catalogue_lock.h"
#include "tests/discs/made_images.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The drives file each test starts from. D is already a folder here, and the refusals compare the
// whole text, so a changed order or line ending counts as a change.
constexpr const char* kDrives = "C=drive_c\r\nD=cdrom-folder\r\nZ=/\r\n";

// Gives each test two CD images, one floppy image and a known drives file. The derived refusal
// tests use the same setup.
class DriveCommandTest : public RootTest {
  protected:
    void SetUp() override {
        if (const std::string missing = DiscToolsMissing(); !missing.empty())
            GTEST_SKIP() << missing;
        // Set only once the tools are known to be there; the launcher runs below pass it on, so it
        // must be set before them.
        images = root.path() / "images";
        MakeIso(images / "disc1.iso", "DISC1", {{"ONE.TXT", "1"}});
        MakeIso(images / "disc2.iso", "DISC2", {{"TWO.TXT", "2"}});
        MakeFloppy(images / "disk1.img", "DISK1", {{"A.TXT", "a"}});
        TempRoot::writeFile(root.path() / "drives", kDrives);
    }

    // The tests name images by bare file name, such as disc1.iso, and expect the full path below
    // the images folder in the drives file and in messages.
    ProgramRun Launcher(const QStringList& arguments) const {
        return RunProgram("launcher", arguments, root.path(), images);
    }

    std::string Drives() const { return TempRoot::readFile(root.path() / "drives"); }

    fs::path images;
};

TEST_F(DriveCommandTest, MapsASetWithTheChosenDiscInTheDriveAndUnmapsIt) {
    // The letter is given in lower case with a colon, and must still be written as plain "E".
    const ProgramRun map =
        Launcher({"--map-drive", "e:", "disc1.iso", "disc2.iso", "--disc-in-drive", "2"});
    ASSERT_TRUE(map.finished);
    EXPECT_EQ(map.exitCode, 0) << map.err;
    // A set takes one line for each disc, in the order given, and "*" marks the one in the drive:
    // with --disc-in-drive 2 it stands on disc2's line. The new lines follow the old ones.
    EXPECT_EQ(Drives(), std::string(kDrives) + "E:image=" + (images / "disc1.iso").string() +
                            "\r\nE:image*=" + (images / "disc2.iso").string() + "\r\n");
    // The output names the letter and a path below "discs", where the unpacked copies are kept.
    EXPECT_TRUE(map.out.starts_with("E: " + (root.path() / "discs").string())) << map.out;

    // Mapping again replaces the letter's lines; other letters keep theirs.
    const ProgramRun floppy = Launcher({"--map-drive", "E", "disk1.img"});
    EXPECT_EQ(floppy.exitCode, 0) << floppy.err;
    // Both lines of the old set are gone, and a single image is written without the "*".
    EXPECT_EQ(Drives(),
              std::string(kDrives) + "E:image=" + (images / "disk1.img").string() + "\r\n");

    const ProgramRun unmap = Launcher({"--unmap-drive", "E"});
    EXPECT_EQ(unmap.exitCode, 0) << unmap.err;
    // Taking E away must give back the starting text byte for byte.
    EXPECT_EQ(Drives(), kDrives);
}

TEST_F(DriveCommandTest, MapsAFolderAsAFolderLine) {
    fs::create_directories(images / "folder");
    const ProgramRun map = Launcher({"--map-drive", "D", "folder"});
    EXPECT_EQ(map.exitCode, 0) << map.err;
    // The old D line is removed and the new one added at the end, so D now comes after Z. A
    // folder's line has no "image" mark.
    EXPECT_EQ(Drives(), "C=drive_c\r\nZ=/\r\nD=" + (images / "folder").string() + "\r\n");
}

struct RefusalCase {
    const char* name;
    QStringList arguments;
    // A function and not a text, because the messages hold paths below a temporary root that is
    // known only when the test runs.
    std::function<std::string(const fs::path& images)> message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveCommandRefusalTest : public DriveCommandTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DriveCommandRefusalTest, LeavesTheDrivesFileAsItWas) {
    const RefusalCase& c = GetParam();
    // Both bad images are written for every case, though only the cases that name them use them.
    TempRoot::writeFile(images / "notes.iso", "Just a text, not a disc\n");
    TempRoot::writeFile(images / "cut.iso",
                        TempRoot::readFile(images / "disc1.iso").substr(0, 40000));
    const ProgramRun run = Launcher(c.arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // The whole error output is compared, final newline included, so nothing else may be printed
    // there.
    EXPECT_EQ(run.err, c.message(images));
    EXPECT_EQ(Drives(), kDrives);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DriveCommandRefusalTest,
    ::testing::Values(
        RefusalCase{"WindowsDrive",
                    {"--map-drive", "C", "disc1.iso"},
                    [](const fs::path&) {
                        return std::string(
                            "C: is the Windows drive; it cannot be mapped or unmapped.\n");
                    }},
        RefusalCase{"UnmapWindowsDrive",
                    {"--unmap-drive", "c:"},
                    [](const fs::path&) {
                        // The input was "c:", but the message shows the letter in upper case.
                        return std::string(
                            "C: is the Windows drive; it cannot be mapped or unmapped.\n");
                    }},
        RefusalCase{"NoLetter",
                    {"--map-drive", "DD", "disc1.iso"},
                    [](const fs::path&) {
                        return std::string("\"DD\" is not a drive letter (A to Z).\n");
                    }},
        RefusalCase{"TextNamedIso",
                    {"--map-drive", "E", "notes.iso"},
                    [](const fs::path& images) {
                        return "The disc image " + (images / "notes.iso").string() +
                               " cannot be used: it is not an ISO 9660 disc image.\n";
                    }},
        RefusalCase{"TruncatedIso",
                    {"--map-drive", "E", "disc1.iso", "cut.iso"},
                    [](const fs::path& images) {
                        // The first disc is good and only the second is cut off, so one bad image
                        // refuses the whole set. The volume's size is taken from the uncut
                        // disc1.iso.
                        return "The disc image " + (images / "cut.iso").string() +
                               " cannot be used: it is cut off: the volume has " +
                               std::to_string(fs::file_size(images / "disc1.iso")) +
                               " bytes, the image 40000.\n";
                    }},
        RefusalCase{"MissingImage",
                    {"--map-drive", "E", "gone.iso"},
                    [](const fs::path& images) {
                        return "The disc image " + (images / "gone.iso").string() +
                               " cannot be used: it is not there.\n";
                    }},
        RefusalCase{"MixedKinds",
                    {"--map-drive", "E", "disc1.iso", "disk1.img"},
                    [](const fs::path& images) {
                        // The first image sets the kind, so the message names the second, which
                        // differs from it.
                        return "The disc image " + (images / "disk1.img").string() +
                               " is not of the set's kind: a drive holds CD images or floppy "
                               "images, not both.\n";
                    }},
        RefusalCase{"DiscInDriveBeyondTheSet",
                    {"--map-drive", "E", "disc1.iso", "disc2.iso", "--disc-in-drive", "3"},
                    [](const fs::path&) {
                        // The upper limit is the number of images given, here 2, so 3 is just past
                        // the end.
                        return std::string("--disc-in-drive must be a number from 1 to 2.\n");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveCommandTest, WaitsForNoWindowAndWritesNothingWhileOneHoldsTheLock) {
    // Held by the test's own process, and it must stay alive while the launcher runs.
    CatalogueLock window;
    ASSERT_EQ(window.HoldForWindow(), CatalogueLock::Outcome::Held);
    const ProgramRun map = Launcher({"--map-drive", "E", "disc1.iso"});
    // Exit code 3 tells a root in use from the refusals, which end with 1.
    EXPECT_EQ(map.exitCode, 3) << map.err;
    EXPECT_NE(map.err.find("is in use by a launcher window"), std::string::npos) << map.err;
    EXPECT_EQ(Drives(), kDrives);
}

} // namespace
