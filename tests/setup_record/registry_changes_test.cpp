// The comparison of Wine's registry files before and after a setup, key by
// key: only values count, not the time stamps Wine writes with each key.

#include "launcher/logic/registry_changes.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// Feeds small registry texts through CompareRegistry and checks which keys it reports and what it
// keeps of their earlier state. Section writes the text of one key, each RegistryCase sets such
// texts up as the state before and after, and the parameterized test puts kHeader in front of both
// and flattens the result into "kind key" strings. The last test works on whole texts: parsing and
// printing must give the same bytes back, and the earlier sections must come out as they were.
constexpr const char* kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\n\n";

// The stamp goes in twice, behind the key and in the #time line, so moving it from "1" to "2"
// alters two lines and no value. The values must bring their own line end; the newline added here
// makes the blank line that ends the section.
std::string Section(const std::string& key, const std::string& stamp, const std::string& values) {
    return "[" + key + "] " + stamp + "\n#time=" + stamp + "\n" + values + "\n";
}

struct RegistryCase {
    const char* name;
    std::string before;
    std::string after;
    std::vector<std::string> changes; // "kind key"
};

void PrintTo(const RegistryCase& c, std::ostream* out) {
    *out << c.name;
}

class RegistryChangeTest : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(RegistryChangeTest, TellsTheKeysThatChanged) {
    const RegistryCase& c = GetParam();
    // An empty side still gets the header, so "Added" compares against a registry file without
    // keys, not against a missing file.
    const RegistryChanges registry =
        CompareRegistry({{"user.reg", kHeader + c.before}}, {{"user.reg", kHeader + c.after}});
    std::vector<std::string> told;
    for (const RegistryChange& change : registry.changes) {
        EXPECT_EQ(change.file, "user.reg");
        told.push_back(change.kind + ' ' + change.key);
    }
    // Order and number count here as well, and an empty list demands that no key at all was
    // reported.
    EXPECT_EQ(told, c.changes);
}

const std::string kSettings = Section("Software\\\\Game", "1", "\"Level\"=dword:00000001\n");

INSTANTIATE_TEST_SUITE_P(
    Keys, RegistryChangeTest,
    ::testing::Values(RegistryCase{"Added", "", kSettings, {"added Software\\\\Game"}},
                      RegistryCase{"OnlyTheStampMoved",
                                   kSettings,
                                   Section("Software\\\\Game", "2", "\"Level\"=dword:00000001\n"),
                                   {}},
                      RegistryCase{"ValueChanged",
                                   kSettings,
                                   Section("Software\\\\Game", "2", "\"Level\"=dword:00000002\n"),
                                   {"changed Software\\\\Game"}},
                      RegistryCase{"Deleted",
                                   kSettings + Section("Software\\\\Old", "1", "@=\"x\"\n"),
                                   kSettings,
                                   {"deleted Software\\\\Old"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryText, PrintsWhatItParsedAndKeepsTheEarlierSectionsOfChangedKeys) {
    const std::string text = kHeader + kSettings + Section("Software\\\\Old", "1", "@=\"x\"\n");
    EXPECT_EQ(win::PrintRegistryText(win::ParseRegistryText(text)), text);
    const RegistryChanges registry = CompareRegistry(
        {{"user.reg", text}},
        {{"user.reg", kHeader + Section("Software\\\\Game", "2", "\"Level\"=dword:00000002\n")}});
    // The changed key comes back with its old stamp 1 and value 1, the deleted one whole, and the
    // header is not part of what is kept.
    EXPECT_EQ(win::PrintRegistryText(registry.earlier.at("user.reg")),
              kSettings + Section("Software\\\\Old", "1", "@=\"x\"\n"));
}

} // namespace
