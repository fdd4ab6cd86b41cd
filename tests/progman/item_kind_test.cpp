// The kind of program an item starts, told by the file's format and not by
// its name, for a table of program files.

#include "platform/progman/item_kind.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

using progman::ItemKind;

// An MZ executable whose new-header offset (at 0x3C) points at 0x40, where
// `signature` stands.
std::string MzWithHeader(std::string_view signature) {
    // Two letters and 0x3A zeros fill the bytes up to 0x3C, and the four bytes after them hold
    // 0x40 with its low byte first, so whatever is appended next starts at 0x40. The explicit
    // length 4 keeps the zero bytes, which a plain C string would drop.
    std::string bytes = "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0", 4);
    return bytes + std::string(signature) + std::string(16, '\0');
}

struct KindCase {
    const char* name;
    const char* file;   // under drive C; nullptr: nothing is written
    std::string bytes;  // the file's content
    const char* lookup; // the Windows path asked about
    ItemKind kind;
};

// RootTest already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class ItemKindTest : public RootTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ItemKindTest, TellsTheKindByTheFormat) {
    const KindCase& c = GetParam();
    if (c.file)
        TempRoot::writeFile(root.driveC() / c.file, c.bytes);
    EXPECT_EQ(progman::KindOfTarget(c.lookup), c.kind);
}

// The literal "\x7f" stands apart from "ELF" because a hex escape swallows every hex digit after
// it, and E is one. Strings holding zero bytes are given their length for the same reason as
// above. Two pairs set name against content: a PE file called app.txt is still a Windows program,
// and plain text called fake.exe is not. A batch file has no signature, so there the extension
// decides, even for an empty file and in either case.
INSTANTIATE_TEST_SUITE_P(
    Files, ItemKindTest,
    ::testing::Values(
        KindCase{"ElfProgram", "bin/tool",
                 std::string("\x7f"
                             "ELF\2\1\1",
                             7),
                 R"(c:\bin\tool)", ItemKind::HostProgram},
        KindCase{"Script", "bin/run.sh", "#!/bin/sh\necho hi\n", R"(c:\bin\run.sh)",
                 ItemKind::HostProgram},
        KindCase{"BatchFile", "bin/setup.bat", "@echo off\r\n", R"(c:\bin\setup.bat)",
                 ItemKind::BatchFile},
        KindCase{"EmptyBatchFile", "bin/empty.BAT", "", R"(c:\bin\empty.bat)", ItemKind::BatchFile},
        KindCase{"DosExecutable", "dos/game.exe", MzWithHeader("\0\0\0\0"), R"(c:\dos\game.exe)",
                 ItemKind::DosProgram},
        KindCase{"DosComFile", "dos/tool.com", std::string("\xb4\x4c\xcd\x21", 4),
                 R"(c:\dos\tool.com)", ItemKind::DosProgram},
        KindCase{"Windows32Program", "win/app.exe", MzWithHeader(std::string("PE\0\0", 4)),
                 R"(C:\WIN\APP.EXE)", ItemKind::WindowsProgram},
        KindCase{"Windows16Program", "win/old.exe", MzWithHeader("NE"), R"(c:\win\old.exe)",
                 ItemKind::WindowsProgram},
        KindCase{"ProgramNamedAsText", "win/app.txt", MzWithHeader(std::string("PE\0\0", 4)),
                 R"(c:\win\app.txt)", ItemKind::WindowsProgram},
        KindCase{"TextFile", "docs/readme.txt", "Read me.\r\n", R"(c:\docs\readme.txt)",
                 ItemKind::OtherFile},
        KindCase{"TextNamedAsProgram", "docs/fake.exe", "not a program", R"(c:\docs\fake.exe)",
                 ItemKind::OtherFile},
        KindCase{"MissingFile", nullptr, "", R"(c:\nowhere\gone.exe)", ItemKind::MissingFile},
        KindCase{"UnmappedDrive", nullptr, "", R"(q:\gone.exe)", ItemKind::MissingFile}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder exists and is named like a program, yet the answer is the same as for a path where
// nothing stands.
TEST_F(RootTest, AFolderIsNoProgram) {
    std::filesystem::create_directories(root.driveC() / "folder.exe");
    EXPECT_EQ(progman::KindOfTarget(R"(c:\folder.exe)"), ItemKind::MissingFile);
}

} // namespace
