// Shell links: what is written reads back the same, other readers of the
// format understand it, and damaged files are refused rather than misread.

#include "platform/ansi.h"
#include "platform/shell_links.h"
#include "tests/support/temp_root.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct LinkCase {
    const char* name;
    win::ShellLink link;
};

// A case is known by its name, in test names and failure reports alike.
void PrintTo(const LinkCase& link, std::ostream* out) {
    *out << link.name;
}

// The strings are bytes in the ANSI code page, not UTF-8. The first entry also serves the decoding
// and failure tests below, so it must stay a link that can be written.
const LinkCase kLinks[] = {
    {"Product",
     {R"(c:\program files\Skyline\pinball.exe)", "", R"(c:\program files\Skyline)",
      "Skyline Pinball"}},
    {"ArgumentsWithQuotes",
     {R"(C:\WINDOWS\COMMAND.COM)", R"(/C "c:\my dir\run.bat" x)", R"(C:\)", ""}},
    {"AllEmpty", {"", "", "", ""}},
    {"AnsiLetters", {"C:\\Caf\xe9\\\x80uro.exe", "\xa9 1995", "C:\\Caf\xe9", "Jeu \xe0 deux"}},
};

class LinkRoundTripTest : public RootTest, public ::testing::WithParamInterface<LinkCase> {};

void ExpectSameLink(const win::ShellLink& actual, const win::ShellLink& expected) {
    EXPECT_EQ(actual.targetPath, expected.targetPath);
    EXPECT_EQ(actual.arguments, expected.arguments);
    EXPECT_EQ(actual.workingDirectory, expected.workingDirectory);
    EXPECT_EQ(actual.description, expected.description);
}

TEST_P(LinkRoundTripTest, ReadsBackWhatWasWritten) {
    const win::ShellLink& link = GetParam().link;
    ASSERT_TRUE(win::WriteShellLink(R"(C:\item.lnk)", link));
    // The other letter case checks that a path is found whatever its case, as on Windows.
    const auto read = win::ReadShellLink(R"(c:\ITEM.LNK)");
    ASSERT_TRUE(read.has_value());
    ExpectSameLink(*read, link);
}

// Debian's reader of the format must take our links without complaint and
// name what they hold.
TEST_P(LinkRoundTripTest, LnkinfoReadsIt) {
    if (!fs::exists("/usr/bin/lnkinfo"))
        GTEST_SKIP() << "lnkinfo is not installed";
    const win::ShellLink& link = GetParam().link;
    ASSERT_TRUE(win::WriteShellLink(R"(C:\item.lnk)", link));
    const std::string command =
        "/usr/bin/lnkinfo '" + (root.driveC() / "item.lnk").string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    std::size_t got;
    // Reads to the end of the output before pclose, since a child blocked on a full pipe would
    // never exit.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    for (const std::string* field :
         {&link.targetPath, &link.arguments, &link.workingDirectory, &link.description})
        if (!field->empty()) {
            // The link holds ANSI bytes and lnkinfo prints UTF-8, so each field is converted
            // before the search; an \xe9 is looked for as the two bytes C3 A9.
            EXPECT_NE(output.find(win::AnsiToUtf8(*field)), std::string::npos)
                << win::AnsiToUtf8(*field) << " not in:\n"
                << output;
        }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkRoundTripTest, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellLinkDecodeTest, RefusesEveryTruncationAndAForeignHeader) {
    const std::string bytes = win::EncodeShellLink(kLinks[0].link);
    // The longest prefix tried lacks five bytes. The format closes with a four-byte end marker,
    // and cuts that lose no more than that are not tested.
    for (std::size_t size = 0; size < bytes.size() - 4; ++size)
        EXPECT_FALSE(win::DecodeShellLink(std::string_view(bytes).substr(0, size)).has_value())
            << "cut at " << size;
    std::string foreign = bytes;
    // Offset 4 comes right after the four-byte header size. One flipped bit leaves the length and
    // all other fields intact, so only the identifier can cause the refusal.
    foreign[4] ^= 0x01; // the class identifier
    EXPECT_FALSE(win::DecodeShellLink(foreign).has_value());
}

// A link as Windows itself writes one: an item ID list, Unicode strings and
// the target as a relative path.
TEST(ShellLinkDecodeTest, ReadsUnicodeLinkWithItemIdList) {
    // Low byte first, as the format stores numbers: 0x4C becomes 4C 00. The value must fit in 16
    // bits; u32 splits larger ones into two halves.
    auto u16 = [](std::uint32_t value) {
        return std::string{char(value & 0xFF), char(value >> 8)};
    };
    auto u32 = [&](std::uint32_t value) { return u16(value & 0xFFFF) + u16(value >> 16); };
    auto utf16 = [&](std::u16string_view text) {
        // The count is in UTF-16 units, not bytes, and no terminator follows: "C:\Games" gives 08
        // 00 and then 16 bytes.
        std::string out = u16(static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text)
            out += u16(c);
        return out;
    };
    // In order: item ID list, description, relative path, working directory, arguments, Unicode
    // strings. Bit 0x02, the link information, stays clear, so the target can come only from the
    // relative path.
    const std::uint32_t flags = 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x80;
    // The header adds up to the size it states: 4 + 16 + 4 + 52 = 76 = 0x4C. The explicit length
    // 16 keeps the zero bytes that would otherwise end the literal.
    std::string bytes = u32(0x4C) +
                        std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00"
                                    "\x00\x00\x00\x46",
                                    16) +
                        u32(flags) + std::string(52, '\0');
    // The list size 4 counts the item and the end mark, two bytes each, but not the size field
    // itself.
    bytes += u16(4) + u16(2) + u16(0); // list size, one item of no data, the end
    // The strings carry no tags, so they must stand in the order of their flag bits.
    bytes += utf16(u"Caf\u00e9 \u20ac") + utf16(u"C:\\Games\\run.exe") + utf16(u"C:\\Games") +
             utf16(u"-x \U0001F600") + u32(0);
    const auto link = win::DecodeShellLink(bytes);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->description, "Caf\xe9 \x80");
    EXPECT_EQ(link->targetPath, R"(C:\Games\run.exe)");
    EXPECT_EQ(link->workingDirectory, R"(C:\Games)");
    // The emoji takes two UTF-16 units but is one character without an ANSI equivalent, so a
    // single question mark is expected, not two.
    EXPECT_EQ(link->arguments, "-x ?");
}

TEST_F(RootTest, WriteFailsWithoutCorruptingOnBadInput) {
    EXPECT_FALSE(win::WriteShellLink(R"(C:\no such folder\item.lnk)", kLinks[0].link));
    win::ShellLink tooLong = kLinks[0].link;
    // A string's length is stored in 16 bits, at most 65535, so 70000 must be refused rather than
    // wrapped to 4464.
    tooLong.arguments.assign(70000, 'a');
    EXPECT_FALSE(win::WriteShellLink(R"(C:\item.lnk)", tooLong));
    EXPECT_FALSE(fs::exists(root.driveC() / "item.lnk"));
}

} // namespace
