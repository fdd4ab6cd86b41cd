// launcher --settings from a shell, and the settings reaching DOSBox:
// MACHINE.COM, run through the launcher, writes what machine it got.

#include "launcher/logic/catalogue_lock.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the launcher as a separate process against a temporary root and checks its exit code, its
// two outputs and the settings file it leaves. SetUp writes a catalogue of four entries and
// settings for one of them; tests that need other data overwrite or remove those files first. The
// tables of cases show, change and refuse settings and disc sets without starting a DOS program.
// The machine and import tests go on to run one and read the file it writes, and they skip with a
// reason where the engine or a tool is missing.
const char kCatalogue[] = "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nNONE\r\n \r\n"
                          "Doom\r\nC:\\DOOM2\\DOOM.EXE\r\nNONE\r\n \r\n"
                          "Write+\r\nC:\\WINDOWS\\WRITE.EXE\r\nNONE\r\n \r\n"
                          "Zork\r\nC:\\ZORK\\ZORK.COM\r\nNONE\r\n \r\n";
// A block names its entry by title and program path, because the title alone is not enough: the
// catalogue above has two entries called Doom. A blank line ends the block. The refusal cases
// compare against this text byte for byte, line ends included.
const char kZorkFast[] = "[program]\r\nZork\r\nC:\\ZORK\\ZORK.COM\r\ncpu.cycles=max\r\n\r\n";

class SettingsCommand : public RootTest {
  protected:
    fs::path Windows() const { return root.driveC() / "WINDOWS"; }
    fs::path SettingsFile() const { return Windows() / "dosset.ini"; }
    // The launcher is a process of its own, so a test learns of its work only through the exit
    // code, the two outputs and the files under the root.
    ProgramRun Launcher(const QStringList& arguments) {
        return RunProgram("launcher", arguments, root.path(), root.path());
    }
    // Runs before every test built on this fixture, the disc sets included, so a test that expects
    // no settings file has to remove this one first.
    void SetUp() override {
        TempRoot::writeFile(Windows() / "games.ini", kCatalogue);
        TempRoot::writeFile(SettingsFile(), kZorkFast);
    }
};

struct CommandCase {
    const char* name;
    QStringList arguments;
    // 0 for settings shown or changed, 1 for a refused request. Further down, 2 is bad usage and 3
    // a change tried while a window holds the catalogue.
    int exitCode;
    const char* out;  // the whole standard output
    const char* err;  // a part of standard error ("" for none at all)
    const char* file; // the settings file after it
};

// GoogleTest finds this by the argument's type and prints the name for a failed case; without it
// the parameter would appear as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsCommandCase : public SettingsCommand,
                            public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SettingsCommandCase, ShowsOrChangesTheEntrysOwnSettings) {
    const CommandCase& c = GetParam();
    const ProgramRun run = Launcher(QStringList{"--settings"} + c.arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.out);
    // An empty text is found in any string, so a search would pass whatever the launcher printed.
    // A case that expects silence therefore needs the exact comparison.
    if (std::string_view(c.err).empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // Checked for refused cases too: a refusal must leave the file exactly as SetUp wrote it.
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), c.file);
}

// Names match without regard to case, and Write finds the entry listed as Write+. A bare memsize
// is stored as dosbox.memsize, and a key with nothing after the equals sign is removed, so
// CPU.cycles= drops cpu.cycles=max. Index 2 of Doom is expected to be C:\DOOM\DOOM.EXE, although
// that one stands first in the catalogue text: the index does not follow the file's order.
// UnknownSetting puts a valid memsize=4 before the bad name to show that a command is applied
// whole or not at all.
INSTANTIATE_TEST_SUITE_P(
    Commands, SettingsCommandCase,
    ::testing::Values(
        CommandCase{"Show", {"zork"}, 0, "cpu.cycles=max\n", "", kZorkFast},
        CommandCase{"ShowNone", {"doom", "--index", "2"}, 0, "", "", kZorkFast},
        CommandCase{"ChangeAddAndRemove",
                    {"Zork", "memsize=4", "CPU.cycles=", "sblaster.sbtype=sbpro2"},
                    0,
                    "dosbox.memsize=4\nsblaster.sbtype=sbpro2\n",
                    "",
                    "[program]\r\nZork\r\nC:\\ZORK\\ZORK.COM\r\ndosbox.memsize=4\r\n"
                    "sblaster.sbtype=sbpro2\r\n\r\n"},
        CommandCase{"OneOfTwoAlike",
                    {"Doom", "--dos", "--index", "2", "machine=cga"},
                    0,
                    "dosbox.machine=cga\n",
                    "",
                    "[program]\r\nDoom\r\nC:\\DOOM\\DOOM.EXE\r\ndosbox.machine=cga\r\n\r\n"
                    "[program]\r\nZork\r\nC:\\ZORK\\ZORK.COM\r\ncpu.cycles=max\r\n\r\n"},
        CommandCase{"SeveralWithoutChoice",
                    {"Doom", "memsize=4"},
                    1,
                    "",
                    "2 entries are named Doom; choose one with --index N",
                    kZorkFast},
        CommandCase{"NoSuchEntry",
                    {"Quake", "memsize=4"},
                    1,
                    "",
                    "There is no entry named Quake.",
                    kZorkFast},
        CommandCase{
            "WindowsEntry", {"Write", "memsize=4"}, 1, "", "is a Windows program", kZorkFast},
        CommandCase{"UnknownSetting",
                    {"Zork", "memsize=4", "warp=9"},
                    1,
                    "",
                    "DOSBox has no setting named \"warp\". Nothing was changed.",
                    kZorkFast},
        CommandCase{"AutoexecInjection",
                    {"Zork", "cycles=max\n[autoexec]\nmount c /"},
                    1,
                    "",
                    "control characters",
                    kZorkFast},
        CommandCase{"SectionInValue", {"Zork", "cycles=[autoexec]"}, 1, "", "[ or ]", kZorkFast}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock is held by the test process while the launcher runs in another. A change gives up with
// exit code 3 and writes nothing, while showing still succeeds.
TEST_F(SettingsCommand, AChangeWaitsForNoWindowAndShowingTakesNoLock) {
    CatalogueLock window;
    // Has to be an assertion: without the lock held, the change below would meet no obstacle and
    // the test would prove nothing.
    ASSERT_EQ(window.HoldForWindow(), CatalogueLock::Outcome::Held);
    const ProgramRun change = Launcher({"--settings", "Zork", "memsize=4"});
    EXPECT_EQ(change.exitCode, 3) << change.err;
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), kZorkFast);
    const ProgramRun show = Launcher({"--settings", "Zork"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "cpu.cycles=max\n");
}

TEST_F(SettingsCommand, ExtraArgumentsAreBadUsageForOtherCommands) {
    const ProgramRun run = Launcher({"--list", "memsize=4"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Unexpected argument 'memsize=4'"), std::string::npos) << run.err;
}

// Zork's block is the only one in the file, so nothing at all may be left once the entry is gone.
TEST_F(SettingsCommand, DeleteTakesTheEntrysSettingsAlong) {
    const ProgramRun run = Launcher({"--delete", "Zork"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), "");
}

struct MachineCase {
    const char* name;
    const char* entry;
    const char* folder; // its program's, under drive C
    const char* report; // MACHINE.TXT
};

void PrintTo(const MachineCase& c, std::ostream* out) {
    *out << c.name;
}

class MachineSeen : public SettingsCommand, public ::testing::WithParamInterface<MachineCase> {};

// Two entries run the same program from two folders; one has a machine and
// a memory size of its own, the other the common ones (DOSBox's 16 MB VGA).
TEST_P(MachineSeen, TheEntryGetsItsOwnSettingsOverTheCommonOnes) {
    const MachineCase& c = GetParam();
    if (const std::string missing = DosEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    // Both programs are put in place for either case. Separate folders keep their reports apart,
    // so a report can only come from the entry that was run.
    for (const char* folder : {"GAMES/SMALL", "GAMES/PLAIN"}) {
        fs::create_directories(root.driveC() / folder);
        fs::copy_file(HelloProgram("MACHINE.COM"), root.driveC() / folder / "MACHINE.COM");
    }
    TempRoot::writeFile(Windows() / "games.ini",
                        "Plain\r\nC:\\GAMES\\PLAIN\\MACHINE.COM\r\nNONE\r\n \r\n"
                        "Small\r\nC:\\GAMES\\SMALL\\MACHINE.COM\r\nNONE\r\n \r\n");
    // Small gets its settings in both cases. For Plain this is the point of the test: a
    // neighbour's settings must not reach it.
    const ProgramRun set = Launcher({"--settings", "Small", "machine=cga", "memsize=4"});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    const ProgramRun run = Launcher({"--run", c.entry});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The exit code does not tell which machine the program saw; only the report it writes from
    // inside DOSBox does, so the test waits for that file.
    const auto report = WaitForMachineFile(root.driveC() / c.folder);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, c.report);
}

// Extended memory is what lies above the first megabyte: 4 MB is 4096 KB, less 1024 leaves 3072,
// and 16 MB is 16384 KB, less 1024 leaves 15360.
INSTANTIATE_TEST_SUITE_P(Entries, MachineSeen,
                         ::testing::Values(MachineCase{"Own", "Small", "GAMES/SMALL",
                                                       "VGA: no\r\nExtended memory: 3072 KB\r\n"},
                                           MachineCase{
                                               "Common", "Plain", "GAMES/PLAIN",
                                               "VGA: yes\r\nExtended memory: 15360 KB\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A disc image made with xorriso from a folder holding one file, DATA.TXT;
// empty when xorriso is not installed.
fs::path MakeIso(const fs::path& image, const std::string& data) {
    // Named after the image, so that two images made in one folder do not share their content:
    // ONE.ISO is filled from ONE.ISO.content.
    const fs::path content = image.parent_path() / (image.filename().string() + ".content");
    TempRoot::writeFile(content / "DATA.TXT", data);
    const std::string command = "xorriso -as mkisofs -quiet -V DISC -o '" + image.string() + "' '" +
                                content.string() + "' >/dev/null 2>&1";
    // Any status other than zero gives the empty path, which the callers turn into a skip.
    fs::path made = std::system(command.c_str()) == 0 ? image : fs::path();
    // Removed whether or not the image was made. The import test builds its image inside the
    // folder tree it then imports, where a leftover folder would be searched as well.
    fs::remove_all(content);
    return made;
}

class DiscSet : public SettingsCommand {
  protected:
    // READDISC.COM in C:\GAMES\READER, which copies D:\DATA.TXT beside
    // itself; why it cannot run when it cannot.
    std::string Prepare() {
        if (std::string missing = DosEngineMissing(); !missing.empty())
            return missing;
        if (!fs::exists(VANTOREL_READ_DISC))
            return "READDISC.COM was not built (nasm is missing)";
        fs::create_directories(Reader());
        fs::copy_file(VANTOREL_READ_DISC, Reader() / "READDISC.COM");
        // The import must start with no entries and no settings, since the test compares the whole
        // settings file with Reader's block alone.
        fs::remove(Windows() / "games.ini");
        fs::remove(SettingsFile());
        return {};
    }
    fs::path Reader() const { return root.driveC() / "GAMES" / "READER"; }
};

// The import finds the image beside the program and gives the entry it as
// a disc set of its own; DOSBox mounts it on D: for that entry's start.
TEST_F(DiscSet, AnImportedEntryReadsItsOwnDiscInDosBox) {
    if (const std::string missing = Prepare(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path image = MakeIso(Reader() / "DISC1.ISO", "From the disc\r\nof the reader\r\n");
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed";

    // The import is given the parent folder, so it has to find the program and the image one level
    // down by itself.
    const ProgramRun import = Launcher({"--import", "C:\\GAMES"});
    ASSERT_EQ(import.exitCode, 0) << import.err;
    EXPECT_NE(
        import.out.find("discs\tC:\\GAMES\\READER\\READDISC.COM\tD:\t" + image.string() + "\n"),
        std::string::npos)
        << import.out;
    EXPECT_EQ(TempRoot::readFile(SettingsFile()),
              "[program]\r\nReader\r\nC:\\GAMES\\READER\\READDISC.COM\r\nD:image=" +
                  image.string() + "\r\n\r\n");
    // The stand-in's own drives know no D:; only the entry's start has it.
    EXPECT_EQ(TempRoot::readFile(root.path() / "drives").find("D"), std::string::npos);

    const ProgramRun run = Launcher({"--run", "Reader"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // DOSBox may still be writing when the file appears, so the wait is for both lines. This is
    // why the disc's text has two.
    const auto copied = WaitForTwoLines(Reader() / "FROMDISC.TXT", std::chrono::seconds(60));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(*copied, "From the disc\r\nof the reader\r\n");
}

struct DiscCase {
    const char* name;
    // The arguments after the entry's name; "@1" and "@2" stand for the two
    // images, "@text" for a text file named like an image.
    std::vector<std::string> arguments;
    int exitCode;
    const char* part; // of standard output (exit 0) or standard error
};

void PrintTo(const DiscCase& c, std::ostream* out) {
    *out << c.name;
}

class DiscSetCase : public DiscSet, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(DiscSetCase, SettingsGiveOrRefuseADiscSet) {
    const DiscCase& c = GetParam();
    TempRoot::writeFile(Windows() / "games.ini",
                        "Reader\r\nC:\\READER\\READDISC.COM\r\nNONE\r\n \r\n");
    // With the file from SetUp gone, its mere existence at the end tells whether the command wrote
    // anything.
    fs::remove(SettingsFile());
    const fs::path one = MakeIso(root.path() / "ONE.ISO", "one\r\n");
    const fs::path two = MakeIso(root.path() / "TWO.ISO", "two\r\n");
    if (one.empty() || two.empty())
        GTEST_SKIP() << "xorriso is not installed";
    // The extension is that of an image, so only a look at the contents can refuse it.
    TempRoot::writeFile(root.path() / "TEXT.ISO", "This is no disc image.\r\n");
    // Used on the arguments and on the expected text, so both hold the same paths: e:image=@1
    // becomes e:image= and the full path of ONE.ISO. The search restarts from the front after each
    // replacement, which requires paths that contain no mark themselves.
    const auto filled = [&](std::string text) {
        for (const auto& [mark, path] :
             {std::pair{std::string("@1"), one}, std::pair{std::string("@2"), two},
              std::pair{std::string("@text"), root.path() / "TEXT.ISO"}})
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, mark.size(), path.string());
        return text;
    };
    QStringList arguments{"--settings", "Reader"};
    for (const std::string& argument : c.arguments)
        arguments << QString::fromStdString(filled(argument));
    const ProgramRun run = Launcher(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string& shown = c.exitCode == 0 ? run.out : run.err;
    EXPECT_NE(shown.find(filled(c.part)), std::string::npos) << shown;
    // A refused set writes nothing.
    EXPECT_EQ(fs::exists(SettingsFile()), c.exitCode == 0);
}

// In the accepted case the lower-case e: comes back as E:, and memsize, though given last, is
// printed before the discs. One letter may carry several images, but a set may not spread over two
// letters. C: and Z: are refused as drives for a set.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DiscSetCase,
    ::testing::Values(DiscCase{"TwoDiscsTheSecondInTheDrive",
                               {"e:image=@1", "E:image*=@2", "memsize=4"},
                               0,
                               "dosbox.memsize=4\nE:image=@1\nE:image*=@2\n"},
                      DiscCase{"TextNamedIso", {"D:image=@text"}, 1, "@text"},
                      DiscCase{
                          "TwoLetters", {"D:image=@1", "E:image=@2"}, 1, "share one drive letter"},
                      DiscCase{"WindowsDrive", {"C:image=@1"}, 1, "cannot take C:"},
                      DiscCase{"DosBoxDrive", {"Z:image=@1"}, 1, "cannot take Z:"}),
    [](const auto& info) { return std::string(info.param.name); });

// The image path is only text here; the test makes no such file, so it needs no xorriso.
TEST_F(DiscSet, DiscsEqualsNothingTakesTheSetAway) {
    TempRoot::writeFile(Windows() / "games.ini",
                        "Reader\r\nC:\\READER\\READDISC.COM\r\nNONE\r\n \r\n");
    TempRoot::writeFile(SettingsFile(), "[program]\r\nReader\r\nC:\\READER\\READDISC.COM\r\n"
                                        "cpu.cycles=max\r\nD:image=/discs/ONE.ISO\r\n\r\n");
    // Shown before the change to prove that the set was read from the file; otherwise its absence
    // afterwards would mean little.
    const ProgramRun shown = Launcher({"--settings", "Reader"});
    EXPECT_EQ(shown.out, "cpu.cycles=max\nD:image=/discs/ONE.ISO\n");
    const ProgramRun run = Launcher({"--settings", "Reader", "discs="});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "cpu.cycles=max\n");
    EXPECT_EQ(TempRoot::readFile(SettingsFile()),
              "[program]\r\nReader\r\nC:\\READER\\READDISC.COM\r\ncpu.cycles=max\r\n\r\n");
}

} // namespace
