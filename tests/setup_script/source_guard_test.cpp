// An install never writes into its source folder: the destination, the
// Windows folders, the Start Menu folder and the folder of every copy that
// would write are compared with the source by identity, whatever spelling,
// drive or link reaches them.

#include "common/line_list.h"
#include "installer/logic/source_guard.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines Script(std::initializer_list<const char*> body) {
    Lines lines{"\\Skyline", "Skyline", "Skyline Pinball", "pinball.exe", "skyline"};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

// The destination, the script's lines and the refusal may hold {Z}, which is replaced when the
// test runs, since the root's path is not known when the table is built. The source and the group
// are passed on as written.
struct GuardCase {
    const char* name;
    const char* source;
    std::string destination;
    Lines script;
    const char* group;
    std::string refusal; // empty when the install may go on
};

void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

// The common end of every refusal. The text before it is wrapped in std::string because two plain
// literals held by pointers cannot be added.
constexpr const char* kNever = "; an installation never writes into its media";

class SourceGuard : public RootTest, public ::testing::WithParamInterface<GuardCase> {
  protected:
    void SetUp() override {
        // The media in C:\SETUP, reached also through drive Z:, which maps
        // the host's tree, and through the link C:\LINK.
        const fs::path media = root.driveC() / "SETUP";
        // The media holds the files that the scripts' copy lines name.
        for (const char* file : {"setup.ini", "PINBALL.EX_", "TABLES.DAT"})
            TempRoot::writeFile(media / file, "x");
        // Gives the same folder a second path on drive C, so that comparing the spelling alone
        // would not find the match.
        fs::create_directory_symlink(media, root.driveC() / "LINK");
        fs::create_directories(root.driveC() / "WINDOWS/Start Menu/Programs/Games");
        TempRoot::writeFile(root.driveC() / "WINDOWS/Start Menu/Programs/Games/setup.ini", "x");
        // The installer stands in its source folder, as unattended runs do.
        if (GetParam().source != std::string_view("C:\\gone")) {
            // The target ":.\" is relative: it leads to C:\SETUP only because that is the current
            // directory. C:\gone is left out, as that folder is never made. A failed assertion
            // here keeps the test's body from running.
            ASSERT_TRUE(win::SetCurrentDirectoryA(GetParam().source));
        }
    }

    // The text with "{Z}" standing for the media's folder on drive Z:.
    std::string OnZ(std::string text) const {
        // Turns the host path into a path on drive Z: a host folder /tmp/r/SETUP becomes
        // Z:\tmp\r\SETUP.
        std::string media = (root.driveC() / "SETUP").string();
        std::ranges::replace(media, '/', '\\');
        // Replaces the first {Z} only, 3 being its length, so a text can hold one. A text without
        // it comes back unchanged.
        if (const auto at = text.find("{Z}"); at != std::string::npos)
            text.replace(at, 3, "Z:" + media);
        return text;
    }

    // Runs the guard on the case and gives the failure's message, or an empty text when the guard
    // lets the install go on. The Windows directory is C:\WINDOWS in every case.
    std::string Refusal() const {
        const GuardCase& c = GetParam();
        LineList script;
        for (const std::string& line : c.script)
            script.add(OnZ(line));
        try {
            RefuseWritingIntoSource(script, {c.source, OnZ(c.destination), "C:\\WINDOWS"}, c.group);
        } catch (const win::Failure& failure) {
            return failure.what();
        }
        return {};
    }
};

TEST_P(SourceGuard, RefusesWhatWouldWriteIntoTheMedia) {
    // The expected text goes through the same replacement, because the message names the path on
    // drive Z as it was given.
    EXPECT_EQ(Refusal(), OnZ(GetParam().refusal));
}

// For the cases decided by the folders rather than by the script. Its copies go to the
// destination.
const Lines kInstall = Script({":install", "PINBALL.EX_", "TABLES.DAT"});

std::vector<GuardCase> Cases() {
    return {
        {"ElsewherePasses", "C:\\SETUP", "c:\\program files\\Skyline", kInstall, "Skyline", ""},
        {"SourceBelowTheDestinationPasses", "C:\\SETUP", "C:\\", Script({}), "Skyline", ""},
        {"DestinationIsTheSource", "C:\\SETUP", "C:\\SETUP", kInstall, "Skyline",
         std::string("The destination directory C:\\SETUP lies in the source folder C:\\SETUP") +
             kNever},
        {"DestinationNotYetMadeBelowTheSource", "C:\\SETUP", "C:\\SETUP\\new\\Skyline", kInstall,
         "Skyline",
         std::string("The destination directory C:\\SETUP\\new\\Skyline lies in the source "
                     "folder C:\\SETUP") +
             kNever},
        {"DestinationSpelledOtherwise", "C:\\SETUP", "c:\\setup\\.\\sky", kInstall, "Skyline",
         std::string("The destination directory c:\\setup\\sky lies in the source folder "
                     "C:\\SETUP") +
             kNever},
        {"DestinationOnAnotherDrive", "C:\\SETUP", "{Z}\\Skyline", kInstall, "Skyline",
         std::string("The destination directory {Z}\\Skyline lies in the source folder "
                     "C:\\SETUP") +
             kNever},
        {"DestinationThroughALink", "C:\\SETUP", "C:\\LINK\\Skyline", kInstall, "Skyline",
         std::string("The destination directory C:\\LINK\\Skyline lies in the source folder "
                     "C:\\SETUP") +
             kNever},
        {"SourceAtTheDriveRoot", "C:\\", "D:\\Skyline", Script({}), "Skyline",
         std::string("The Windows directory C:\\WINDOWS lies in the source folder C:\\") + kNever},
        {"StartMenuFolderIsTheSource", "C:\\WINDOWS\\Start Menu\\Programs\\Games",
         "c:\\program files\\Skyline", Script({}), "games",
         std::string("The Start Menu folder C:\\WINDOWS\\Start Menu\\Programs\\games lies in "
                     "the source folder C:\\WINDOWS\\Start Menu\\Programs\\Games") +
             kNever},
        {"MistypedTargetRelativeToTheMedia", "C:\\SETUP", "c:\\program files\\Skyline",
         Script({":.\\", "PINBALL.EX_"}), "Skyline",
         std::string("Line 6 of the setup script copies to C:\\SETUP\\pinball.exe, which lies "
                     "in the source folder C:\\SETUP") +
             kNever},
        {"LiteralTargetThroughAnotherDrive", "C:\\SETUP", "c:\\program files\\Skyline",
         Script({":install", "TABLES.DAT", "", ":{Z}\\data\\", "TABLES.DAT"}), "Skyline",
         std::string("Line 9 of the setup script copies to {Z}\\data\\TABLES.DAT, which lies "
                     "in the source folder C:\\SETUP") +
             kNever},
        {"SettingsEntriesWithNoFileWriteNothing", "C:\\SETUP", "c:\\program files\\Skyline",
         Script({":ini", "~\\TABLES.DAT", ">", ":install", "TABLES.DAT"}), "Skyline", ""},
        {"SettingsSectionNamingAMediaFile", "C:\\SETUP", "c:\\program files\\Skyline",
         Script({":ini", "TABLES.DAT", ":install"}), "Skyline",
         std::string("Line 6 of the setup script copies to C:\\SETUP\\iniTABLES.DAT, which "
                     "lies in the source folder C:\\SETUP") +
             kNever},
        // Nothing can be copied from a folder that is not there.
        {"MissingSourcePasses", "C:\\gone", "C:\\gone\\Skyline", kInstall, "Skyline", ""},
    };
}

// The cases are built before the first test runs, so they can hold only fixed texts. What depends
// on the temporary root is filled in by the fixture.
INSTANTIATE_TEST_SUITE_P(Guard, SourceGuard, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
