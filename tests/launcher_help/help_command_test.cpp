// The launcher's Help command with the real help engine: the help file in
// the install directory, or nothing at all.

#include "launcher/logic/help_command.h"
#include "platform/drives.h"
#include "platform/winhelp/help_file.h"
#include "tests/winhelp/help_engine.h"

#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

// Runs ShowHelp against help files placed on an emulated drive C: and judges the outcome by its
// result and by the engine's process id, where 0 stands for no engine. The last test needs no
// engine: it reads the shipped help file and walks its links from the first topic.
constexpr const char* kHelp = "<topic id=\"contents\">The Tessaline</topic>";

TEST_F(HelpEngineTest, HelpTwiceInARowUsesOneEngine) {
    // The name is in capitals here and in small letters in the next test; ShowHelp has to find
    // both.
    TempRoot::writeFile(root.driveC() / "Program Files/Tessaline/TESS.HLP", kHelp);
    EXPECT_TRUE(ShowHelp(nullptr, R"(C:\Program Files\Tessaline)"));
    const pid_t engine = EnginePid();
    // Without this check two failed starts would compare as equal below, 0 with 0.
    ASSERT_NE(engine, 0);
    EXPECT_TRUE(ShowHelp(nullptr, R"(C:\Program Files\Tessaline)"));
    EXPECT_EQ(EnginePid(), engine);
    EXPECT_TRUE(IsRunning(engine));
}

TEST_F(HelpEngineTest, NoInstallDirectoryLooksInTheCurrentDrivesRoot) {
    TempRoot::writeFile(root.driveC() / "tess.hlp", kHelp);
    fs::create_directories(root.driveC() / "games");
    // The current folder is not the root, so "\tess.hlp" is found only if it is taken from the
    // root of the current drive.
    ASSERT_TRUE(win::SetCurrentDirectoryA(R"(C:\games)"));
    EXPECT_EQ(HelpFilePath(""), R"(\tess.hlp)");
    EXPECT_TRUE(ShowHelp(nullptr, ""));
    EXPECT_NE(EnginePid(), 0);
}

struct MissingCase {
    const char* name;
    const char* made; // made under drive C: a folder when it ends in '/'
};

class MissingHelpTest : public HelpEngineTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingHelpTest, ShowsNothing) {
    const std::string made = GetParam().made;
    if (made.ends_with('/'))
        fs::create_directories(root.driveC() / made);
    else if (!made.empty())
        TempRoot::writeFile(root.driveC() / made, kHelp);
    EXPECT_FALSE(ShowHelp(nullptr, R"(C:\Tessaline)"));
    EXPECT_EQ(EnginePid(), 0);
}

// The last case makes a folder called tess.hlp in the right place: the name alone is not enough,
// it has to be a file.
INSTANTIATE_TEST_SUITE_P(Files, MissingHelpTest,
                         ::testing::Values(MissingCase{"NoFile", ""},
                                           MissingCase{"OtherFolder", "Other/tess.hlp"},
                                           MissingCase{"FolderOfThatName", "Tessaline/tess.hlp/"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The launcher's own help file, as the media ships it: every link leads to
// one of its topics, and every topic can be reached from the contents.
TEST(TessalineHelpFileTest, EveryLinkLeadsToATopicAndEveryTopicIsReached) {
    const HelpFile help =
        HelpFile::Read(fs::path(VANTOREL_SOURCE_DIR) / "media/tessaline/tess.hlp", "tess.hlp");
    EXPECT_EQ(help.title(), "The Tessaline 95 Help");
    ASSERT_GT(help.topics().size(), 1u);
    EXPECT_EQ(help.topics()[0].id, "contents");

    // Both hold topic indexes, starting with the contents at 0. A topic is queued only when it is
    // first inserted in the set, so topics that link to each other do not keep the loop running.
    std::set<std::size_t> reached{0};
    std::vector<std::size_t> toVisit{0};
    while (!toVisit.empty()) {
        const HelpTopic& topic = help.topics()[toVisit.back()];
        toVisit.pop_back();
        constexpr std::string_view kLink = "<a href=\"#";
        for (std::size_t at = topic.body.find(kLink); at != std::string::npos;
             at = topic.body.find(kLink, at + 1)) {
            // The id lies between the "#" and the next quote: <a href="#games"> gives "games".
            const std::size_t start = at + kLink.size();
            const std::string id = topic.body.substr(start, topic.body.find('"', start) - start);
            const auto target = help.Find(id);
            // Fatal, because the target is dereferenced just below.
            ASSERT_TRUE(target.has_value()) << topic.id << " links to " << id;
            if (reached.insert(*target).second)
                toVisit.push_back(*target);
        }
    }
    // The set holds each index once, so equal sizes mean that no topic is left unreached.
    EXPECT_EQ(reached.size(), help.topics().size());
}

} // namespace
