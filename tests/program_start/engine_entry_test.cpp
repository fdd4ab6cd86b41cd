// Run and Setup of catalogue entries whose programs are DOS and Windows
// programs: our own HELLO.COM in DOSBox and HELLOWIN.EXE in Wine, started as
// the launcher starts any entry. Each writes HELLO.TXT where its DOS or
// Windows path says.

#include "launcher/logic/program_start.h"
#include "tests/processes/hello_programs.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct EntryCase {
    const char* name;
    const char* program;   // one of the hello programs
    const char* folder;    // where the entry has it, under drive C
    const char* runFile;   // the entry's RUN or SETUP file
    bool setup;            // Setup instead of Run
    const char* firstLine; // what HELLO.TXT begins with
};

// Named by its case in test listings.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class EngineEntryTest : public RootTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EngineEntryTest, ProgramWritesItsFileWhereItsPathSays) {
    const EntryCase& c = GetParam();
    const std::string missing =
        std::string_view(c.program).ends_with(".COM") ? DosEngineMissing() : WindowsEngineMissing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const fs::path folder = root.driveC() / c.folder;
    CopyHelloProgram(c.program, folder);

    ASSERT_TRUE(c.setup ? SetupEntry(c.runFile) : RunEntry(c.runFile));
    const auto written = WaitForHelloFile(folder);
    ASSERT_TRUE(written.has_value());
    const std::string& text = *written;
    EXPECT_TRUE(text.starts_with(c.firstLine)) << text;
    EXPECT_NE(text.find("-level 2"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EngineEntryTest,
    ::testing::Values(EntryCase{"DosRun", "HELLO.COM", "GAMES/HELLO",
                                R"(C:\GAMES\HELLO\HELLO.COM -level 2)", false, "Hello from DOS"},
                      EntryCase{"DosSetup", "HELLO.COM", "GAMES/SETUP",
                                R"(c:\games\setup\hello.com -level 2)", true, "Hello from DOS"},
                      EntryCase{"WindowsRun", "HELLOWIN.EXE", "Program Files/Hello",
                                R"(C:\Program Files\Hello\HELLOWIN.EXE -level 2)", false,
                                "Hello from Windows"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
