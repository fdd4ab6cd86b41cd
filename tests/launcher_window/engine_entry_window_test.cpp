// A new user's first try of a DOS and a Windows entry: select it and press
// Enter. The entries run our own HELLO.COM in DOSBox and HELLOWIN.EXE in
// Wine, and the file each writes appears where its path says.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/processes/hello_programs.h"

#include <QLineEdit>
#include <QTest>
#include <ostream>

namespace fs = std::filesystem;

namespace {

const char kHelloCatalogue[] = "Hello\r\nC:\\GAMES\\HELLO\\HELLO.COM /fast\r\nNONE\r\n \r\n"
                               "Hello Windows+\r\nC:\\Program Files\\Hello\\HELLOWIN.EXE "
                               "/fast\r\nNONE\r\n \r\n";

struct EntryCase {
    const char* name;
    const char* program; // one of the hello programs
    const char* folder;  // where the entry's RUN file has it, under drive C
    int tab;             // 0 DOS, 1 Windows
    const char* greeting;
};

// Named by its case in test listings.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class EngineEntryWindowTest : public LauncherFixture,
                              public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EngineEntryWindowTest, EnterRunsTheSelectedEntry) {
    const EntryCase& c = GetParam();
    const std::string missing = c.tab == 0 ? DosEngineMissing() : WindowsEngineMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const fs::path folder = root.driveC() / c.folder;
    CopyHelloProgram(c.program, folder);
    WriteFiles(kHelloCatalogue);
    Start();
    ClickTab(c.tab);
    ClickItem(c.tab == 0 ? main.doslist : main.winlist, 0);
    main.progselect->setFocus();
    QTest::keyClick(main.progselect, Qt::Key_Return);

    const auto written = WaitForHelloFile(folder);
    ASSERT_TRUE(written.has_value());
    const std::string& text = *written;
    EXPECT_TRUE(text.starts_with(c.greeting)) << text;
    EXPECT_NE(text.find("/fast"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, EngineEntryWindowTest,
    ::testing::Values(EntryCase{"Dos", "HELLO.COM", "GAMES/HELLO", 0, "Hello from DOS\r\n"},
                      EntryCase{"Windows", "HELLOWIN.EXE", "Program Files/Hello", 1,
                                "Hello from Windows\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
