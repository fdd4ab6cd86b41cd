// The server's side: conversations, frames that arrive in pieces, topics,
// and one server per service.

#include "platform/dde.h"
#include "platform/dde_server.h"
#include "tests/dde/service_sockets.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

const std::string kCommands = "[CreateGroup(A)]\r\n[ShowGroup(1)]\r\n";

class DdeServerTest : public RootTest {
  protected:
    std::unique_ptr<win::DdeServer> StartServer() {
        return win::DdeServer::Start("progman", "PROGMAN",
                                     [this](const std::string& text) { received.push_back(text); });
    }
    // Runs the server until it has handed over `count` texts (bounded).
    bool Serve(win::DdeServer& server, std::size_t count) {
        return WaitUntil(
            [&] {
                server.ProcessEvents(20);
                return received.size() >= count;
            },
            std::chrono::seconds(10));
    }
    // Gives the server time to handle whatever it has been sent.
    void Drain(win::DdeServer& server) {
        for (int round = 0; round < 10; ++round)
            server.ProcessEvents(10);
    }
    std::vector<std::string> received;
};

TEST_F(DdeServerTest, HandsOverEachExecuteWithoutItsNul) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "progman"); // topics match without regard to case
    ASSERT_TRUE(conversation.OpenLink());
    ASSERT_TRUE(conversation.ExecuteMacroLines({"[CreateGroup(A)]", "[ShowGroup(1)]"}));
    ASSERT_TRUE(conversation.ExecuteMacroLines({"[ExitProgman]"}));
    conversation.CloseLink();
    ASSERT_TRUE(Serve(*server, 2));
    EXPECT_EQ(received, (std::vector<std::string>{kCommands, "[ExitProgman]\r\n"}));
}

TEST_F(DdeServerTest, FramesArrivingByteByByteAndInterleaved) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    const std::string first = Frame("PROGMAN") + Frame("one\r\n" + std::string(1, '\0'));
    const std::string second = Frame("PROGMAN") + Frame("two\r\n" + std::string(1, '\0'));
    win::UniqueFd a = ConnectRaw("PROGMAN");
    win::UniqueFd b = ConnectRaw("PROGMAN");
    ASSERT_TRUE(a && b);
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(::write(a.get(), &first[i], 1), 1);
        ASSERT_EQ(::write(b.get(), &second[i], 1), 1);
        server->ProcessEvents(0);
    }
    ASSERT_TRUE(Serve(*server, 2));
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"one\r\n", "two\r\n"}));
}

TEST_F(DdeServerTest, FramesSentJustBeforeHangingUpStillCount) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    {
        win::UniqueFd client = ConnectRaw("PROGMAN");
        const std::string bytes = Frame("PROGMAN") + Frame(kCommands + '\0');
        ASSERT_EQ(::write(client.get(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    ASSERT_TRUE(Serve(*server, 1));
    EXPECT_EQ(received, std::vector<std::string>{kCommands});
}

TEST_F(DdeServerTest, HandlerThatRunsAnEventLoopGetsNoNestedDelivery) {
    std::unique_ptr<win::DdeServer> server;
    std::vector<std::size_t> seenDuringNestedCall;
    server = win::DdeServer::Start("PROGMAN", "PROGMAN", [&](const std::string& text) {
        received.push_back(text);
        server->ProcessEvents(0);
        seenDuringNestedCall.push_back(received.size());
    });
    ASSERT_TRUE(server);
    win::DdeClientConv first, second;
    for (win::DdeClientConv* conversation : {&first, &second}) {
        conversation->SetLink("PROGMAN", "PROGMAN");
        ASSERT_TRUE(conversation->OpenLink());
        ASSERT_TRUE(conversation->ExecuteMacroLines({"[x]"}));
    }
    ASSERT_TRUE(Serve(*server, 2));
    EXPECT_EQ(seenDuringNestedCall, (std::vector<std::size_t>{1, 2}));
}

struct BadConversation {
    const char* name;
    std::string bytes;
};

class BadConversationTest : public DdeServerTest,
                            public ::testing::WithParamInterface<BadConversation> {};

TEST_P(BadConversationTest, IsDroppedAndOthersGoOn) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    win::UniqueFd bad = ConnectRaw("PROGMAN");
    ASSERT_TRUE(bad);
    const std::string& bytes = GetParam().bytes;
    ASSERT_EQ(::write(bad.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    Drain(*server);
    EXPECT_TRUE(received.empty());

    win::DdeClientConv good;
    good.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(good.OpenLink());
    ASSERT_TRUE(good.ExecuteMacroLines({"[ok]"}));
    ASSERT_TRUE(Serve(*server, 1));
    EXPECT_EQ(received, std::vector<std::string>{"[ok]\r\n"});
}

INSTANTIATE_TEST_SUITE_P(
    Conversations, BadConversationTest,
    ::testing::Values(BadConversation{"OtherTopic", Frame("OTHER") + Frame("[x]\r\n")},
                      BadConversation{"HugeFrame", Frame("PROGMAN") + "\xff\xff\xff\x7f" + "[x]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DdeServerTest, OnlyOneServerPerService) {
    auto first = StartServer();
    ASSERT_TRUE(first);
    EXPECT_EQ(TempRoot::readFile(root.path() / "dde/PROGMAN.lock"),
              std::to_string(::getpid()) + "\n");
    EXPECT_FALSE(StartServer());
    first.reset();
    EXPECT_FALSE(fs::exists(win::DdeServicePath("PROGMAN")));
    EXPECT_TRUE(StartServer());
}

TEST_F(DdeServerTest, SocketLeftByADeadServerIsReplaced) {
    ASSERT_TRUE(LeaveDeadSocket("PROGMAN"));
    EXPECT_FALSE(ConnectRaw("PROGMAN"));

    auto server = StartServer();
    ASSERT_TRUE(server);
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink());
    ASSERT_TRUE(conversation.ExecuteMacroLines({"[ok]"}));
    ASSERT_TRUE(Serve(*server, 1));
}

} // namespace
