// The kind of a program file, told from its first bytes (and for batch files
// and headerless DOS programs, its extension).

#include "platform/program_kind.h"
#include "tests/processes/hello_programs.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <optional>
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
        // A Windows program all the same, though it cannot be started.
        KindCase{"PeHeadersCutShort", "CUT.EXE", Executable(0x90, 0x80, std::string("PE\0\0", 4)),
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

// A PE header at 0x80, cut after `size` of its bytes: the signature, the
// machine of the file header and the optional header's magic number.
std::string PeHeader(std::uint16_t machine, std::uint16_t magic, std::size_t size = 0x100) {
    std::string bytes = Executable(0x80 + 26, 0x80, std::string("PE\0\0", 4));
    bytes[0x84] = static_cast<char>(machine & 0xFF);
    bytes[0x85] = static_cast<char>(machine >> 8);
    bytes[0x98] = static_cast<char>(magic & 0xFF);
    bytes[0x99] = static_cast<char>(magic >> 8);
    bytes.resize(size, '\0');
    return bytes;
}

// An NE header at 0x80 made for a system (its byte at 0x36), cut after
// `size` of its bytes.
std::string NeHeader(unsigned char system, std::size_t size = 0x40) {
    std::string bytes = Executable(0x80 + size, 0x80, "NE");
    if (size > 0x36)
        bytes[0x80 + 0x36] = static_cast<char>(system);
    return bytes;
}

constexpr std::optional<win::DWORD> kNone = std::nullopt;

struct BinaryTypeCase {
    const char* name;
    std::string bytes;
    std::optional<win::DWORD> type;
};

// Named by its case in test listings.
void PrintTo(const BinaryTypeCase& c, std::ostream* out) {
    *out << c.name;
}

class BinaryTypeTest : public RootTest, public ::testing::WithParamInterface<BinaryTypeCase> {};

TEST_P(BinaryTypeTest, WidthComesFromTheHeaders) {
    const BinaryTypeCase& c = GetParam();
    TempRoot::writeFile(root.driveC() / "APP.EXE", c.bytes);
    win::DWORD type = 0xDEAD;
    EXPECT_EQ(win::GetBinaryTypeA(R"(C:\APP.EXE)", type), c.type.has_value());
    EXPECT_EQ(type, c.type.value_or(0xDEAD));
}

// Headers are read only as far as the file holds them: a file cut short, or
// a header offset far past its end, gives no width.
INSTANTIATE_TEST_SUITE_P(
    Headers, BinaryTypeTest,
    ::testing::Values(
        BinaryTypeCase{"Pe32ForI386", PeHeader(0x14C, 0x10B), win::SCS_32BIT_BINARY},
        BinaryTypeCase{"Pe32PlusForAmd64", PeHeader(0x8664, 0x20B), win::SCS_64BIT_BINARY},
        BinaryTypeCase{"PeForAnotherProcessor", PeHeader(0x184, 0x10B), kNone}, // Alpha
        BinaryTypeCase{"MachineAndMagicDisagree", PeHeader(0x14C, 0x20B), kNone},
        BinaryTypeCase{"PeCutBeforeTheMagic", PeHeader(0x14C, 0x10B, 0x80 + 25), kNone},
        BinaryTypeCase{"PeCutAfterTheSignature", PeHeader(0x14C, 0x10B, 0x84), kNone},
        BinaryTypeCase{"NeForWindows", NeHeader(2), win::SCS_WOW_BINARY},
        BinaryTypeCase{"NeForWindows386", NeHeader(4), win::SCS_WOW_BINARY},
        BinaryTypeCase{"NeOfWindows2", NeHeader(0), win::SCS_WOW_BINARY},
        BinaryTypeCase{"NeForOs2", NeHeader(1), win::SCS_OS216_BINARY},
        BinaryTypeCase{"NeForAnUnknownSystem", NeHeader(9), kNone},
        BinaryTypeCase{"NeCutBeforeItsSystem", NeHeader(2, 0x36), kNone},
        BinaryTypeCase{"DosExe", Executable(0x200, 0, ""), win::SCS_DOS_BINARY},
        BinaryTypeCase{"HeaderOffsetFarPastTheEnd", Executable(0x100, 0xFFFFFFF0, "PE"),
                       win::SCS_DOS_BINARY},
        BinaryTypeCase{"Text", "just text\n", kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, BinaryTypeNeedsAFileOnAMappedDrive) {
    win::DWORD type = 0xDEAD;
    EXPECT_FALSE(win::GetBinaryTypeA(R"(C:\MISSING.EXE)", type));
    EXPECT_FALSE(win::GetBinaryTypeA(R"(Q:\APP.EXE)", type));
    EXPECT_EQ(type, 0xDEADu);
}

// Our own programs, assembled by nasm, as the start sees them.
TEST_F(RootTest, OwnProgramsHaveTheirWidths) {
    const std::pair<const char*, win::DWORD> programs[] = {{"HELLO.COM", win::SCS_DOS_BINARY},
                                                           {"HELLOWIN.EXE", win::SCS_64BIT_BINARY},
                                                           {"HELLO16.EXE", win::SCS_WOW_BINARY}};
    for (const auto& [name, expected] : programs) {
        ASSERT_TRUE(fs::exists(HelloProgram(name))) << name << " was not built (nasm is missing)";
        CopyHelloProgram(name, root.driveC());
        win::DWORD type = 0xDEAD;
        EXPECT_TRUE(win::GetBinaryTypeA(std::string("C:\\") + name, type)) << name;
        EXPECT_EQ(type, expected) << name;
    }
}

} // namespace
