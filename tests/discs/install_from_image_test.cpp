// The installer installs the sample product from a CD image mapped as
// drive D, started in D:\ as from a folder, and nothing is written to the
// image.

#include "tests/discs/made_images.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST_F(RootTest, InstallerInstallsTheSampleFromAnImage) {
    if (const std::string missing = DiscToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    DiscFiles files;
    const fs::path media = fs::path(VANTOREL_BIN_DIR).parent_path() / "media" / "sample";
    for (const fs::directory_entry& file : fs::directory_iterator(media))
        files[file.path().filename().string()] = TempRoot::readFile(file.path());
    const fs::path image = root.path() / "images/sample.iso";
    MakeIso(image, "SAMPLE", files);
    const std::string checksum = FileChecksum(image);

    const ProgramRun map =
        RunProgram("launcher", {"--map-drive", "D", QString::fromStdString(image.string())},
                   root.path(), root.path());
    ASSERT_EQ(map.exitCode, 0) << map.err;
    const fs::path driveD = map.out.substr(3, map.out.size() - 4); // "D: <folder>\n"
    ASSERT_TRUE(fs::is_regular_file(driveD / "setup.ini")) << map.out;

    const fs::path log = root.path() / "install.log";
    const ProgramRun install =
        RunProgram("installer", {"--unattended", "--log", QString::fromStdString(log.string())},
                   root.path(), driveD);
    ASSERT_TRUE(install.finished);
    EXPECT_EQ(install.exitCode, 0) << install.err;
    const fs::path installed = root.driveC() / "program files/Vantorel Sample";
    EXPECT_TRUE(fs::is_regular_file(installed / "sample.exe")) << install.out << install.err;
    EXPECT_EQ(FileChecksum(image), checksum);
    // What the installer read from D:\ is what the image holds.
    EXPECT_EQ(TempRoot::readFile(driveD / "SAMPLE.DAT"), files.at("SAMPLE.DAT"));
    EXPECT_NE(TempRoot::readFile(log).find("Copied D:\\SAMPLE.DAT to "), std::string::npos)
        << TempRoot::readFile(log);
}

} // namespace
