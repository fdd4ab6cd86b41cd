// The client's side of a conversation, byte for byte as a server gets it.

#include "platform/dde.h"
#include "platform/failure.h"
#include "platform/unique_fd.h"
#include "tests/dde/service_sockets.h"
#include "tests/support/temp_root.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// A bare listening socket at a service's path: the test accepts and reads
// what the client sent once the client is done.
class Listener {
  public:
    explicit Listener(std::string_view service) {
        const sockaddr_un address = ServiceAddress(service);
        socket_.reset(::socket(AF_UNIX, SOCK_STREAM, 0));
        if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                0 ||
            ::listen(socket_.get(), 4) != 0)
            throw std::runtime_error("cannot listen");
    }
    win::UniqueFd Accept() { return win::UniqueFd(::accept(socket_.get(), nullptr, nullptr)); }
    // Everything one conversation sent, up to its end.
    std::string ReadConversation() {
        const win::UniqueFd conversation = Accept();
        std::string received;
        char buffer[256];
        ssize_t got;
        while ((got = ::read(conversation.get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        return received;
    }

  private:
    win::UniqueFd socket_;
};

TEST_F(RootTest, ServicePathIsInTheRootInCapitals) {
    EXPECT_EQ(win::DdeServicePath("progman"), (root.path() / "dde" / "PROGMAN").string());
}

TEST_F(RootTest, ExecuteTextEndsEachLineAndTheWhole) {
    EXPECT_EQ(win::DdeExecuteText({"[A()]", "", "[B(x)]"}),
              std::string("[A()]\r\n\r\n[B(x)]\r\n\0", 18));
    EXPECT_EQ(win::DdeExecuteText({}), std::string(1, '\0'));
}

TEST_F(RootTest, ConversationSendsTopicThenOneFramePerExecute) {
    Listener listener("PROGMAN");
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink());
    EXPECT_TRUE(conversation.IsOpen());
    const std::vector<std::string> lines = {"[CreateGroup(Skyline)]", "[ShowGroup(1)]"};
    EXPECT_TRUE(conversation.ExecuteMacroLines(lines));
    EXPECT_TRUE(conversation.ExecuteMacroLines({"[ExitProgman]"}));
    conversation.CloseLink();
    EXPECT_FALSE(conversation.IsOpen());

    EXPECT_EQ(listener.ReadConversation(),
              Frame("PROGMAN") +
                  Frame(std::string("[CreateGroup(Skyline)]\r\n[ShowGroup(1)]\r\n\0", 41)) +
                  Frame(std::string("[ExitProgman]\r\n\0", 16)));
}

TEST_F(RootTest, SettingTheLinkClosesTheConversation) {
    Listener listener("PROGMAN");
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink());
    conversation.SetLink("PROGMAN", "OTHER");
    EXPECT_FALSE(conversation.IsOpen());
    EXPECT_FALSE(conversation.ExecuteMacroLines({"[x]"}));
    EXPECT_EQ(listener.ReadConversation(), Frame("PROGMAN"));
}

TEST_F(RootTest, OpenFailsWhenNoServerAndNothingToStart) {
    win::DdeClientConv conversation;
    conversation.SetLink("NOSUCHSERVICE", "NOSUCHSERVICE");
    EXPECT_FALSE(conversation.OpenLink(std::chrono::milliseconds(200)));
    EXPECT_FALSE(conversation.IsOpen());
    EXPECT_FALSE(conversation.ExecuteMacroLines({"[x]"}));
}

TEST_F(RootTest, ExecuteFailsOnceTheServerHasGoneWithoutKillingTheClient) {
    Listener listener("PROGMAN");
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink());
    listener.Accept(); // accepted and closed at once
    const std::vector<std::string> lines(1000, std::string(100, 'x'));
    bool failed = false;
    for (int attempt = 0; attempt < 100 && !failed; ++attempt)
        failed = !conversation.ExecuteMacroLines(lines);
    EXPECT_TRUE(failed);
}

TEST(DdeServicePathTest, RootTooLongForASocketIsAClearFailure) {
    const fs::path longRoot =
        fs::temp_directory_path() / ("vantorel-long-" + std::string(120, 'r'));
    fs::create_directories(longRoot);
    setenv("VANTOREL_ROOT", longRoot.c_str(), 1);
    try {
        win::DdeServicePath("PROGMAN");
        ADD_FAILURE() << "no failure raised";
    } catch (const win::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("too long"), std::string::npos)
            << failure.what();
    }
    unsetenv("VANTOREL_ROOT");
    fs::remove_all(longRoot);
}

} // namespace
