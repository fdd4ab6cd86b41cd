// DOS programs on disc images, run through the launcher by DOSBox: our own
// DISC.COM reads a file from the drive and the drive's label, as DOSBox's
// image mount shows them, and writes what it found to C:\GAMES\DISC.TXT.

#include "platform/dosbox.h"
#include "platform/drives.h"
#include "tests/discs/made_images.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct DosDiscCase {
    const char* name;
    // Makes the images in a folder; returns the --map-drive arguments
    // after the letter.
    std::function<QStringList(const fs::path& folder)> make;
    char letter;
    const char* file;  // what DISC.COM reads, on that drive
    const char* label; // what DOS reports, without DOSBox's dot
    const char* bytes; // the file's bytes
};

void PrintTo(const DosDiscCase& c, std::ostream* out) {
    *out << c.name;
}

QStringList Paths(std::initializer_list<fs::path> paths) {
    QStringList list;
    for (const fs::path& path : paths)
        list << QString::fromStdString(path.string());
    return list;
}

const DosDiscCase kCases[] = {
    {"OneIso",
     [](const fs::path& f) {
         MakeIso(f / "game.iso", "GAMEDISC", {{"README.TXT", "from the CD\r\n"}});
         return Paths({f / "game.iso"});
     },
     'D', R"(D:\README.TXT)", "GAMEDISC", "from the CD\r\n"},
    {"SecondDiscOfTwoInTheDrive",
     [](const fs::path& f) {
         MakeIso(f / "disc1.iso", "DISC1", {{"DISC.TXT", "disc one\r\n"}});
         MakeIso(f / "disc2.iso", "DISC2", {{"DISC.TXT", "disc two\r\n"}});
         return Paths({f / "disc1.iso", f / "disc2.iso"}) << "--disc-in-drive"
                                                          << "2";
     },
     'D', R"(D:\DISC.TXT)", "DISC2", "disc two\r\n"},
    {"CueWithDataAndAudioTracks",
     [](const fs::path& f) {
         MakeIso(f / "data.iso", "MIXEDCD", {{"DATA/LEVEL1.DAT", "level one\r\n"}});
         return Paths({MakeCueBin(f / "data.iso", f, "mixed", BinMode::Mode1Raw, 750)});
     },
     'E', R"(E:\DATA\LEVEL1.DAT)", "MIXEDCD", "level one\r\n"},
    {"Floppy",
     [](const fs::path& f) {
         MakeFloppy(f / "disk1.img", "INSTALL1", {{"INSTALL.BAT", "echo install\r\n"}});
         return Paths({f / "disk1.img"});
     },
     // DOSBox's floppy image mount reports no volume label to DOS; the
     // suite's own reader does (disc_images_test).
     'A', R"(A:\INSTALL.BAT)", "", "echo install\r\n"},
};

class DosDiscTest : public RootTest, public ::testing::WithParamInterface<DosDiscCase> {
  protected:
    void SetUp() override {
        for (const std::string& missing : {DiscToolsMissing(), DosEngineMissing()})
            if (!missing.empty())
                GTEST_SKIP() << missing;
        if (!fs::exists(HelloProgram("DISC.COM")))
            GTEST_SKIP() << "DISC.COM was not built (nasm is missing)";
    }

    ProgramRun Launcher(const QStringList& arguments) const {
        return RunProgram("launcher", arguments, root.path(), root.path());
    }
};

TEST_P(DosDiscTest, ProgramReadsTheFileAndTheLabel) {
    const DosDiscCase& c = GetParam();
    const QStringList images = c.make(root.path() / "images");
    const ProgramRun map = Launcher(QStringList{"--map-drive", QString(QChar(c.letter))} + images);
    ASSERT_EQ(map.exitCode, 0) << map.err;
    CopyHelloProgram("DISC.COM", root.driveC() / "GAMES");
    const ProgramRun add =
        Launcher({"--add", "Disc", "--run-file", QString(R"(C:\GAMES\DISC.COM %1)").arg(c.file)});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    const ProgramRun run = Launcher({"--run", "Disc"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const fs::path written = root.driveC() / "GAMES/DISC.TXT";
    ASSERT_TRUE(WaitUntil([&] { return TempRoot::readFile(written).ends_with("END\r\n"); },
                          std::chrono::seconds(60)))
        << TempRoot::readFile(written);
    std::string text = TempRoot::readFile(written);
    const std::size_t lineEnd = text.find("\r\n");
    std::string label = text.substr(0, lineEnd);
    std::erase(label, '.'); // DOSBox writes the label as a file name, 8.3
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(text.substr(lineEnd + 2), std::string(c.bytes) + "END\r\n");
}

INSTANTIATE_TEST_SUITE_P(Discs, DosDiscTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every disc of a set goes to DOSBox's image mount, the one in the drive
// first, so that its disc-change key goes on to the others in order.
TEST_F(RootTest, DosBoxMountsEveryDiscOfTheSetFromTheOneInTheDrive) {
    if (const std::string missing = DiscToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path images = root.path() / "images";
    for (const char* disc : {"disc1", "disc2", "disc3"})
        MakeIso(images / (std::string(disc) + ".iso"), disc, {{"X.TXT", disc}});
    TempRoot::writeFile(root.path() / "drives",
                        "C=drive_c\r\nZ=/\r\nD:image=" + (images / "disc1.iso").string() +
                            "\r\nD:image*=" + (images / "disc2.iso").string() +
                            "\r\nD:image=" + (images / "disc3.iso").string() + "\r\n");
    TempRoot::writeFile(root.driveC() / "GAMES/GAME.EXE", "MZ");
    std::string failure;
    const auto command =
        win::DosBoxCommand("/usr/bin/dosbox", R"(C:\GAMES\GAME.EXE)", "", R"(C:\GAMES)", failure);
    ASSERT_TRUE(command.has_value()) << failure;
    const std::string mount = "imgmount D \"" + (images / "disc2.iso").string() + "\" \"" +
                              (images / "disc3.iso").string() + "\" \"" +
                              (images / "disc1.iso").string() + "\" -t iso";
    EXPECT_NE(std::ranges::find(command->argv, mount), command->argv.end());
    EXPECT_EQ(std::ranges::count_if(command->argv,
                                    [](const std::string& a) { return a.starts_with("mount D"); }),
              0);
}

} // namespace
