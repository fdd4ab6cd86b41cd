// The Wine prefix under the root: its drive links follow the drives file.
// And a real start of HELLOWIN.EXE, our own small Windows program, where
// Wine is installed (skipped, and reported so, where it is not).

#include "platform/drives.h"
#include "platform/wine.h"
#include "tests/processes/hello_programs.h"
#include "tests/processes/process_status.h"
#include "tests/processes/started_process.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// The drive links of a prefix's dosdevices, by name.
std::map<std::string, fs::path> DriveLinks(const fs::path& prefix) {
    std::map<std::string, fs::path> links;
    for (const auto& entry : fs::directory_iterator(prefix / "dosdevices")) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 2 && name[1] == ':')
            links[name] = fs::read_symlink(entry.path());
    }
    return links;
}

std::map<std::string, fs::path> ExpectedLinks() {
    std::map<std::string, fs::path> links;
    for (const win::Drive& drive : win::GetDrives())
        links[std::string{static_cast<char>(drive.letter - 'A' + 'a'), ':'}] = drive.host;
    return links;
}

TEST_F(RootTest, PrefixDriveLinksFollowTheDrivesFile) {
    const fs::path prefix = win::PrepareWinePrefix();
    EXPECT_EQ(prefix, root.path() / "wine");
    EXPECT_EQ(DriveLinks(prefix), ExpectedLinks());
    EXPECT_EQ(DriveLinks(prefix).at("c:"), fs::canonical(root.driveC()));
    EXPECT_EQ(DriveLinks(prefix).at("z:"), "/");

    // Wine's own devices stay; a letter no longer mapped goes; a letter that
    // moved follows.
    fs::create_symlink("/dev/ttyS0", prefix / "dosdevices/com1");
    fs::create_symlink("/somewhere/old", prefix / "dosdevices/q:");
    fs::create_directories(root.path() / "cd");
    fs::create_directories(root.path() / "other c");
    TempRoot::writeFile(root.path() / "drives", "C=other c\r\nD=cd\r\n");
    win::PrepareWinePrefix();
    EXPECT_EQ(DriveLinks(prefix), ExpectedLinks());
    EXPECT_EQ(DriveLinks(prefix).at("c:"), fs::canonical(root.path() / "other c"));
    EXPECT_EQ(DriveLinks(prefix).count("z:"), 0u);
    EXPECT_EQ(fs::read_symlink(prefix / "dosdevices/com1"), "/dev/ttyS0");
}

TEST_F(RootTest, WindowsProgramRunsInWine) {
    if (const std::string missing = WindowsEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    CopyHelloProgram("HELLOWIN.EXE", root.driveC() / "Apps");
    fs::create_directories(root.driveC() / "Work");
    win::PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(R"(C:\Apps\HELLOWIN.EXE one "two three")", R"(C:\Work)", info));
    StartedProcess process(info);
    // A new prefix takes Wine a while to set up.
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(process.pid()); }, std::chrono::seconds(100)));
    const fs::path written = root.driveC() / "Work/HELLO.TXT";
    ASSERT_TRUE(fs::exists(written));
    const std::string text = TempRoot::readFile(written);
    EXPECT_TRUE(text.starts_with("Hello from Windows\r\n")) << text;
    EXPECT_NE(text.find(R"(one "two three")"), std::string::npos) << text;
}

} // namespace
