// DOSBox settings as the user writes them, the common file's values, and
// the file of a start's own settings.

#include "platform/dosbox_settings.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A text and what parsing makes of it. A null name marks a text that must be refused, and value
// then holds words from the refusal.
struct ParseCase {
    const char* text;
    const char* name;  // "section.key" taken, or nullptr when refused
    const char* value; // the value taken, or a part of the refusal
};

class ParseSetting : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSetting, TakesKnownSettingsAndRefusesWhatCouldChangeTheFile) {
    const ParseCase& c = GetParam();
    const win::ParsedDosBoxSetting parsed = win::ParseDosBoxSetting(c.text);
    if (!c.name) {
        // The message after << is evaluated only when the check fails, which is when there is a
        // setting to name.
        EXPECT_FALSE(parsed.setting) << parsed.setting->Name();
        EXPECT_NE(parsed.refusal.find(c.value), std::string::npos) << parsed.refusal;
        return;
    }
    // Has to be an ASSERT, as the lines below read the setting.
    ASSERT_TRUE(parsed.setting) << parsed.refusal;
    EXPECT_EQ(parsed.setting->Name(), c.name);
    EXPECT_EQ(parsed.setting->value, c.value);
}

// A bare key finds its section, so "memsize" becomes dosbox.memsize. Names are lowered and
// trimmed, while "fixed 3000" keeps its inner space. An empty value is accepted. A known key under
// the wrong section is refused, and so are line breaks and brackets, which could start a line or a
// section of their own in a settings file.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSetting,
    ::testing::Values(ParseCase{"memsize=8", "dosbox.memsize", "8"},
                      ParseCase{"cycles=max", "cpu.cycles", "max"},
                      ParseCase{" CPU.Cycles = fixed 3000 ", "cpu.cycles", "fixed 3000"},
                      ParseCase{"sblaster.sbtype=sbpro2", "sblaster.sbtype", "sbpro2"},
                      ParseCase{"joysticktype=none", "joystick.joysticktype", "none"},
                      ParseCase{"fullscreen=true", "sdl.fullscreen", "true"},
                      ParseCase{"ipx=true", "ipx.ipx", "true"},
                      ParseCase{"machine=", "dosbox.machine", ""},
                      ParseCase{"ultradir=C:\\ULTRASND", "gus.ultradir", "C:\\ULTRASND"},
                      ParseCase{"memsize", nullptr, "NAME=VALUE"},
                      ParseCase{"nosuchkey=1", nullptr, "no setting named \"nosuchkey\""},
                      ParseCase{"cpu.memsize=8", nullptr, "no setting named \"cpu.memsize\""},
                      ParseCase{"autoexec.mount=c /", nullptr, "no setting named"},
                      ParseCase{"cycles=max\n[autoexec]\nmount c /", nullptr, "control characters"},
                      ParseCase{"cycles=max\rx", nullptr, "control characters"},
                      ParseCase{"cycles=max [autoexec]", nullptr, "[ or ]"},
                      ParseCase{"captures=a]b", nullptr, "[ or ]"}));

TEST(CommonSettings, AreReadByNameOutsideAutoexecAndTheLastOfANameCounts) {
    TempRoot root;
    const fs::path file = root.path() / "test.conf";
    TempRoot::writeFile(file, "# comment\r\n[sdl]\r\nfullscreen=false\r\n[DOSBox]\r\n"
                              "Memsize = 4\r\nmachine=cga\r\nnosuch=1\r\n[cpu]\r\ncycles=auto\r\n"
                              "[dosbox]\r\nmemsize=8\r\n[autoexec]\r\nmemsize=32\r\nmount c /\r\n");
    // A repeated setting stands where it came last: memsize=4 is dropped and memsize=8 follows
    // cycles. The unknown key is left out, and memsize=32 does not count because it is below
    // [autoexec].
    const std::vector<win::DosBoxSetting> expected = {{"sdl", "fullscreen", "false"},
                                                      {"dosbox", "machine", "cga"},
                                                      {"cpu", "cycles", "auto"},
                                                      {"dosbox", "memsize", "8"}};
    EXPECT_EQ(win::ReadDosBoxSettings(file), expected);
    // A missing file reads as no settings rather than as an error.
    EXPECT_TRUE(win::ReadDosBoxSettings(root.path() / "missing.conf").empty());
}

TEST(CommonSettings, DefaultsAreDosBoxsOwn) {
    EXPECT_EQ(win::DosBoxDefault("dosbox.memsize"), "16");
    EXPECT_EQ(win::DosBoxDefault("dosbox.machine"), "svga_s3");
    EXPECT_EQ(win::DosBoxDefault("cpu.cycles"), "auto");
    // An unknown key gives nullopt, which differs from a default that is an empty text.
    EXPECT_EQ(win::DosBoxDefault("cpu.nosuch"), std::nullopt);
}

// Settings are in force for the lifetime of an OwnDosBoxSettings object. The test writes the file
// before, during and after one, and inside a nested one.
TEST(OwnSettingsFile, HoldsTheSettingsInThePrivateRuntimeFolderOnlyWhileThereAreAny) {
    TempRoot root;
    EXPECT_FALSE(win::WriteOwnDosBoxSettingsFile().file);
    // The two dosbox settings are kept apart on purpose, to show below that the file brings them
    // together.
    const std::vector<win::DosBoxSetting> own = {
        {"dosbox", "memsize", "4"}, {"cpu", "cycles", "max"}, {"dosbox", "machine", "cga"}};
    fs::path written;
    {
        const win::OwnDosBoxSettings scope(own);
        const win::OwnSettingsFile file = win::WriteOwnDosBoxSettingsFile();
        ASSERT_TRUE(file.file) << file.failure;
        written = *file.file;
        // The file has one group for each section, so the order read back is memsize, machine,
        // cycles and not the order given.
        EXPECT_EQ(win::ReadDosBoxSettings(written),
                  (std::vector<win::DosBoxSetting>{own[0], own[2], own[1]}));
        struct stat folder {};
        ASSERT_EQ(::stat(written.parent_path().c_str(), &folder), 0);
        // The mask drops the file type bits; 0700 leaves the folder to its owner alone.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        // The same settings, the same file.
        EXPECT_EQ(win::WriteOwnDosBoxSettingsFile().file, written);
        {
            // The inner object replaces the outer settings while it lives, and other settings give
            // another file. When it is destroyed, the outer ones apply again, with their old path.
            const win::OwnDosBoxSettings inner({{"dosbox", "memsize", "8"}});
            EXPECT_NE(win::WriteOwnDosBoxSettingsFile().file, written);
        }
        EXPECT_EQ(win::WriteOwnDosBoxSettingsFile().file, written);
    }
    EXPECT_FALSE(win::WriteOwnDosBoxSettingsFile().file);
}

// The settings are built directly and so bypass ParseDosBoxSetting. The writer has to check names
// and values itself.
TEST(OwnSettingsFile, RefusesASettingThatWouldAddLinesOfItsOwn) {
    TempRoot root;
    for (const win::DosBoxSetting& bad :
         {win::DosBoxSetting{"cpu", "cycles", "max\n[autoexec]\nmount c /"},
          win::DosBoxSetting{"autoexec", "mount", "c /"},
          win::DosBoxSetting{"cpu", "cycles", "[autoexec]"}}) {
        // Making the object does not report the bad setting; the refusal comes when the file is
        // written, as a failure text and no path.
        const win::OwnDosBoxSettings scope({bad});
        const win::OwnSettingsFile file = win::WriteOwnDosBoxSettingsFile();
        EXPECT_FALSE(file.file) << bad.Name();
        EXPECT_NE(file.failure.find("cannot be used"), std::string::npos) << file.failure;
    }
}

} // namespace
