// The kind of a program file, told from its first bytes (and for batch files
// and headerless DOS programs, its extension).

#include "platform/program_kind.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// An MZ executable of `size` bytes whose new-header offset (at 0x3C) points
// at `offset`, where `signature` is written.
std::string Executable(std::size_t size, std::uint32_t offset, std::string_view signature) {
    // The size must be at least 0x40, as the offset field at 0x3C to 0x3F is written without a
    // check.
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Lowest byte first: 0x7000 is stored as 00 70 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[0x3C + i] = static_cast<char>(offset >> (8 * i));
    // An offset past the end leaves the signature out, where replace would throw. With size 0x82
    // and offset 0x80, "PE" just fits and the file ends before the two zero bytes.
    if (offset + signature.size() <= size)
        bytes.replace(offset, signature.size(), signature);
    return bytes;
}

struct KindCase {
    const char* name;
    const char* fileName;
    // A std::string and not a C string, because the contents may hold zero bytes.
    std::string bytes;
    win::ProgramKind kind;
};

// Named by its case in test listings.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramKindTest : public RootTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ProgramKindTest, KindComesFromTheFormat) {
    const KindCase& c = GetParam();
    const fs::path file = root.path() / c.fileName;
    TempRoot::writeFile(file, c.bytes);
    EXPECT_EQ(win::GetProgramKind(file), c.kind);
}

using win::ProgramKind;
// The first bytes win over the name, so an ELF file called COMMAND.COM is a host program; the
// extension decides for batch files and for .COM files without a known header. "MZ" alone is
// enough for a DOS program, but "M" is not. "\x7f" stands apart from "ELF" because the E would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramKindTest,
    ::testing::Values(
        KindCase{"Elf", "prog",
                 std::string("\x7f"
                             "ELF\x02\x01\x01",
                             7),
                 ProgramKind::Host},
        KindCase{"ElfNamedCom", "COMMAND.COM",
                 "\x7f"
                 "ELF",
                 ProgramKind::Host},
        KindCase{"Script", "tool.exe", "#!/bin/sh\n", ProgramKind::Host},
        KindCase{"Batch", "GO.BAT", "@echo off\r\n", ProgramKind::Batch},
        KindCase{"EmptyBatch", "go.bat", "", ProgramKind::Batch},
        KindCase{"Com", "HELLO.COM", "\xb4\x09\xcd\x21", ProgramKind::Dos},
        KindCase{"ComLowerCase", "hello.com", "\xc3", ProgramKind::Dos},
        KindCase{"DosExe", "GAME.EXE", Executable(0x200, 0, ""), ProgramKind::Dos},
        KindCase{"DosExeWithExtenderHeader", "DOOM.EXE", Executable(0x200, 0x80, "LE"),
                 ProgramKind::Dos},
        KindCase{"DosExeOffsetPastTheEnd", "OLD.EXE", Executable(0x100, 0x7000, ""),
                 ProgramKind::Dos},
        KindCase{"PortableExecutable", "APP.EXE", Executable(0x200, 0x80, std::string("PE\0\0", 4)),
                 ProgramKind::Windows},
        KindCase{"NewExecutable", "WIN16.EXE", Executable(0x200, 0x80, "NE"), ProgramKind::Windows},
        KindCase{"PeSignatureCutShort", "CUT.EXE", Executable(0x82, 0x80, "PE"), ProgramKind::Dos},
        KindCase{"MzTooShortForAHeader", "TINY.EXE", "MZ", ProgramKind::Dos},
        KindCase{"OneByte", "ONE.EXE", "M", ProgramKind::Unknown},
        KindCase{"Empty", "EMPTY.EXE", "", ProgramKind::Unknown},
        KindCase{"Text", "README.EXE", "just text\n", ProgramKind::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

// Both names end in .COM, which would make them DOS programs if the extension were trusted before
// the file had been read.
TEST_F(RootTest, UnreadableFilesHaveNoKind) {
    EXPECT_EQ(win::GetProgramKind(root.path() / "MISSING.COM"), ProgramKind::Unknown);
    fs::create_directories(root.path() / "FOLDER.COM");
    EXPECT_EQ(win::GetProgramKind(root.path() / "FOLDER.COM"), ProgramKind::Unknown);
}

} // namespace
