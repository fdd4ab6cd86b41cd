// The setup script named on the command line: a file named setup.ini in any
// letter case, or a folder that holds one, gives the source folder; any
// other argument (a Windows-style switch, another file of the media, a
// folder without a script, nothing at all) is refused with the reason.

#include "installer/logic/script_argument.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct ArgumentCase {
    const char* name;
    std::string typed; // "{C}" stands for drive C's host folder
    std::string folder;
    std::string refusal;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNoScript =
    "is no setup script: give a file named setup.ini, or the folder that holds it";

class ScriptArgumentRead : public RootTest, public ::testing::WithParamInterface<ArgumentCase> {
  protected:
    void SetUp() override {
        TempRoot::writeFile(root.driveC() / "media/setup.ini", "\\Skyline\r\n");
        TempRoot::writeFile(root.driveC() / "media/SAMPLE.DAT", "data");
        TempRoot::writeFile(root.driveC() / "CAPS/SETUP.INI", "\\Skyline\r\n");
        TempRoot::writeFile(root.driveC() / "setup.ini", "\\Skyline\r\n");
        fs::create_directories(root.driveC() / "empty");
    }
};

TEST_P(ScriptArgumentRead, GivesTheSourceOrTheReason) {
    std::string typed = GetParam().typed;
    if (const auto at = typed.find("{C}"); at != std::string::npos)
        typed.replace(at, 3, root.driveC().string());
    const ScriptArgument argument = ReadScriptArgument(typed);
    EXPECT_EQ(argument.folder, GetParam().folder);
    EXPECT_EQ(argument.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Argument, ScriptArgumentRead,
    ::testing::Values(ArgumentCase{"WindowsPath", "C:\\media\\setup.ini", "C:\\media", ""},
                      ArgumentCase{"HostPath", "{C}/media/setup.ini", "C:\\media", ""},
                      ArgumentCase{"NameInCapitals", "{C}/CAPS/SETUP.INI", "C:\\CAPS", ""},
                      ArgumentCase{"NameInCapitalsTyped", "C:\\caps\\Setup.Ini", "C:\\caps", ""},
                      ArgumentCase{"AtADriveRoot", "C:\\setup.ini", "C:\\", ""},
                      ArgumentCase{"Folder", "{C}/media", "C:\\media", ""},
                      ArgumentCase{"FolderWithASlash", "{C}/media/", "C:\\media", ""},
                      ArgumentCase{"FolderWithoutAScript", "C:\\empty", "", "holds no setup.ini"},
                      ArgumentCase{"WindowsSwitch", "/SILENT", "", kNoScript},
                      ArgumentCase{"AnotherFileOfTheMedia", "{C}/media/SAMPLE.DAT", "", kNoScript},
                      ArgumentCase{"ScriptNotThere", "C:\\empty\\setup.ini", "", kNoScript},
                      ArgumentCase{"NameOnlyLikeAScript", "{C}/media/setup.ini.bak", "",
                                   kNoScript}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
