// The client's side of a conversation, byte for byte as a server gets it.

#include "platform/dde.h"
#include "platform/unique_fd.h"
#include "tests/dde/service_sockets.h"
#include "tests/support/temp_root.h"

#include <cstddef>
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
    // ListenAt throws when it cannot bind or listen, so a constructed Listener is already taking
    // connections. They wait in the kernel's queue, which lets a client connect, write and close
    // before anything accepts.
    explicit Listener(std::string_view service) : socket_(ListenAt(service)) {}
    win::UniqueFd Accept() { return win::UniqueFd(::accept(socket_.get(), nullptr, nullptr)); }
    // Everything one conversation sent, up to its end.
    std::string ReadConversation() {
        // Blocks until the client's end is closed, so the link must be closed or reset first;
        // otherwise the loop below waits for more bytes.
        const win::UniqueFd conversation = Accept();
        std::string received;
        char buffer[256];
        ssize_t got;
        // A stream socket may hand over the bytes in pieces of any size, so they are joined until
        // read returns 0 at the end.
        while ((got = ::read(conversation.get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        return received;
    }

  private:
    win::UniqueFd socket_;
};

// The name the socket is found by.
std::string AbstractName(const win::DdeServiceAddress& service) {
    // An abstract name starts with a NUL and has no terminator, so its size has to come from the
    // address length; read as a C string it would be empty.
    return std::string(service.address.sun_path, service.length - offsetof(sockaddr_un, sun_path));
}

TEST_F(RootTest, ServiceAddressIsAbstractOnePerRootAndServiceWithoutRegardToCase) {
    const win::DdeServiceAddress progman = win::DdeAddressOf("progman");
    const std::string name = AbstractName(progman);
    ASSERT_GT(name.size(), 1u);
    EXPECT_EQ(name.front(), '\0'); // no file: Linux's abstract namespace
    // Trailing NULs would count as part of an abstract name, so the length must not cover the
    // unused rest of sun_path.
    EXPECT_EQ(name.find('\0', 1), std::string::npos);
    EXPECT_EQ(AbstractName(win::DdeAddressOf("PROGMAN")), name);
    EXPECT_NE(AbstractName(win::DdeAddressOf("OTHER")), name);
    EXPECT_EQ(win::DdeLockFile("progman"), root.path() / "dde" / "PROGMAN.lock");

    TempRoot other;
    EXPECT_NE(AbstractName(win::DdeAddressOf("PROGMAN")), name);
}

TEST_F(RootTest, ExecuteTextEndsEachLineAndTheWhole) {
    // The size is spelled out because a literal alone would be cut at its NUL: 5+2 for the first
    // line, 2 for the empty one, 6+2 for the last, 1 for the NUL make 18.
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
    // Without this the listener would never see the end of the stream and ReadConversation would
    // hang.
    conversation.CloseLink();
    EXPECT_FALSE(conversation.IsOpen());

    // The lengths include each CR LF and the closing NUL: 22+2+14+2+1 = 41, and 13+2+1 = 16.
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
    // The service stays the same; a new topic alone is enough to close the link. The refused
    // execute below must leave no bytes behind the topic frame.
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
    // Each execute carries 1000 * 102 + 1 = 102001 bytes. Writing to a closed peer raises SIGPIPE
    // by default, which would end the test process, so failure has to come back as a return value.
    const std::vector<std::string> lines(1000, std::string(100, 'x'));
    bool failed = false;
    for (int attempt = 0; attempt < 100 && !failed; ++attempt)
        failed = !conversation.ExecuteMacroLines(lines);
    EXPECT_TRUE(failed);
}

// However long the root, a conversation reaches its server.
TEST_F(RootTest, ConversationReachesItsServerWhateverTheRootsLength) {
    // Over 250 characters, while sun_path holds 108 bytes on Linux, so the path cannot go into the
    // address as it is. Each component stays below the usual 255-byte limit for a file name.
    const fs::path longRoot = root.path() / std::string(150, 'r') / std::string(100, 's');
    fs::create_directories(longRoot);
    // Set before the Listener is made, so that both sides derive the address from the long root.
    setenv("VANTOREL_ROOT", longRoot.c_str(), 1);
    Listener listener("PROGMAN");
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink(std::chrono::milliseconds(200)));
    EXPECT_TRUE(conversation.ExecuteMacroLines({"[x]"}));
    conversation.CloseLink();
    EXPECT_EQ(listener.ReadConversation(), Frame("PROGMAN") + Frame(std::string("[x]\r\n\0", 6)));
}

// A socket of another user at the service's address is not talked to.
TEST_F(RootTest, ServerOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can listen as another user";
    // Worked out before the fork, as the child may make only async-signal-safe calls.
    const win::DdeServiceAddress address = win::DdeAddressOf("OTHER");
    // Has to outlive OpenLink: once the child ends nobody listens, and the open would fail for
    // that reason instead of the owner's.
    const AsAnotherUser stranger([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) ==
                   0 &&
               ::listen(fd, 8) == 0;
    });
    ASSERT_TRUE(stranger.succeeded());
    win::DdeClientConv conversation;
    conversation.SetLink("OTHER", "OTHER");
    EXPECT_FALSE(conversation.OpenLink(std::chrono::milliseconds(200)));
    EXPECT_FALSE(conversation.IsOpen());
}

} // namespace
