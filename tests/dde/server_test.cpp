// The server's side: conversations, frames that arrive in pieces, topics,
// and one server per service.

#include "platform/dde.h"
#include "platform/dde_server.h"
#include "tests/dde/service_sockets.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kCommands = "[CreateGroup(A)]\r\n[ShowGroup(1)]\r\n";

// Writes a whole conversation in one go: the topic, then one execute frame.
void SendConversation(const win::UniqueFd& client) {
    const std::string bytes = Frame("PROGMAN") + Frame(kCommands + '\0');
    ASSERT_EQ(::write(client.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
}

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
    // After a bad client has been dealt with, a good one is still served.
    void ExpectWellBehavedConversationServed(win::DdeServer& server) {
        win::DdeClientConv good;
        good.SetLink("PROGMAN", "PROGMAN");
        ASSERT_TRUE(good.OpenLink());
        ASSERT_TRUE(good.ExecuteMacroLines({"[ok]"}));
        ASSERT_TRUE(Serve(server, 1));
        EXPECT_EQ(received, std::vector<std::string>{"[ok]\r\n"});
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
        SendConversation(client);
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

void PrintTo(const BadConversation& conversation, std::ostream* out) {
    *out << conversation.name;
}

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

    ExpectWellBehavedConversationServed(*server);
}

INSTANTIATE_TEST_SUITE_P(
    Conversations, BadConversationTest,
    ::testing::Values(BadConversation{"OtherTopic", Frame("OTHER") + Frame("[x]\r\n")},
                      BadConversation{"HugeFrame", Frame("PROGMAN") + "\xff\xff\xff\x7f" + "[x]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Returns the memory high-water mark of this process, in KiB.
long PeakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(DdeServerTest, OverLongLengthIsDroppedBeforeTheBytesBehindItPileUp) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    win::UniqueFd bad = ConnectRaw("PROGMAN");
    ASSERT_TRUE(bad);
    // A send buffer large enough to queue far more than the frame limit
    // before the server reads anything.
    const int queued = 64 * 1024 * 1024;
    ASSERT_EQ(::setsockopt(bad.get(), SOL_SOCKET, SO_SNDBUFFORCE, &queued, sizeof queued), 0);
    ASSERT_EQ(::fcntl(bad.get(), F_SETFL, O_NONBLOCK), 0);
    const std::string start = Frame("PROGMAN") + "\xff\xff\xff\x7f";
    ASSERT_EQ(::write(bad.get(), start.data(), start.size()), static_cast<ssize_t>(start.size()));
    const std::string chunk(64 * 1024, 'x');
    std::size_t sent = 0;
    while (sent < 24u * 1024 * 1024) {
        const ssize_t got = ::write(bad.get(), chunk.data(), chunk.size());
        if (got <= 0)
            break;
        sent += static_cast<std::size_t>(got);
    }
    ASSERT_GE(sent, 20u * 1024 * 1024);

    const long before = PeakMemoryKiB();
    Drain(*server);
    EXPECT_LT(PeakMemoryKiB() - before, 8 * 1024);
    EXPECT_LT(::send(bad.get(), "x", 1, MSG_NOSIGNAL), 0); // dropped

    ExpectWellBehavedConversationServed(*server);
}

// Whether the server has closed its end of a conversation. It never sends
// anything, so a client reads either the end of the stream or, when the
// server dropped bytes unread, a reset.
bool Dropped(const win::UniqueFd& client) {
    char byte = 0;
    const ssize_t got = ::recv(client.get(), &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

TEST_F(DdeServerTest, ConversationThatWouldPassTheMemoryCapIsDropped) {
    // A small cap stands in for the real one: the rule is the same.
    constexpr std::size_t kCap = 64 * 1024;
    auto server = win::DdeServer::Start(
        "progman", "PROGMAN", [this](const std::string& text) { received.push_back(text); }, kCap);
    ASSERT_TRUE(server);
    // Each declares a frame well below the frame limit and sends part of it:
    // together they would hold more than the cap.
    const std::string body = "[big]" + std::string(40 * 1024, ' ');
    const std::string frame = Frame(body + '\0');
    const std::string firstPart = Frame("PROGMAN") + frame.substr(0, frame.size() - 100);
    win::UniqueFd first = ConnectRaw("PROGMAN");
    win::UniqueFd second = ConnectRaw("PROGMAN");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(::write(first.get(), firstPart.data(), firstPart.size()),
              static_cast<ssize_t>(firstPart.size()));
    Drain(*server);
    ASSERT_EQ(::write(second.get(), firstPart.data(), firstPart.size()),
              static_cast<ssize_t>(firstPart.size()));
    Drain(*server);

    EXPECT_TRUE(Dropped(second));
    EXPECT_FALSE(Dropped(first));
    // The first one goes on and finishes its frame.
    const std::string rest = frame.substr(frame.size() - 100);
    ASSERT_EQ(::write(first.get(), rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ASSERT_TRUE(Serve(*server, 1));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0] == body);

    // Everything held has been given back: a frame as large as the first
    // fits again, from a new conversation.
    received.clear();
    win::UniqueFd third = ConnectRaw("PROGMAN");
    const std::string whole = Frame("PROGMAN") + frame;
    ASSERT_EQ(::write(third.get(), whole.data(), whole.size()), static_cast<ssize_t>(whole.size()));
    ASSERT_TRUE(Serve(*server, 1));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0] == body);
}

// Holds every free descriptor (under a lowered limit) until reset.
class DescriptorsUsedUp {
  public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            held_.emplace_back(fd);
    }
    ~DescriptorsUsedUp() { reset(); }
    void reset() {
        held_.clear();
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

  private:
    rlimit saved_{};
    std::vector<win::UniqueFd> held_;
};

bool IsReadable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1;
}

TEST_F(DdeServerTest, WithoutDescriptorsAcceptingRestsAndThenResumes) {
    auto server = StartServer();
    ASSERT_TRUE(server);
    const win::DdeServiceAddress address = win::DdeAddressOf("PROGMAN");
    win::UniqueFd client(::socket(AF_UNIX, SOCK_STREAM, 0));
    ASSERT_TRUE(client);
    DescriptorsUsedUp usedUp;
    ASSERT_EQ(::connect(client.get(), reinterpret_cast<const sockaddr*>(&address.address),
                        address.length),
              0);
    server->ProcessEvents(0); // the accept fails for want of a descriptor
    // The queued connection must not keep waking the server meanwhile.
    EXPECT_FALSE(IsReadable(server->WaitFd()));

    usedUp.reset();
    SendConversation(client);
    ASSERT_TRUE(Serve(*server, 1));
    EXPECT_EQ(received, std::vector<std::string>{kCommands});
}

TEST_F(DdeServerTest, OnlyOneServerPerService) {
    auto first = StartServer();
    ASSERT_TRUE(first);
    EXPECT_EQ(TempRoot::readFile(root.path() / "dde/PROGMAN.lock"),
              std::to_string(::getpid()) + "\n");
    EXPECT_FALSE(StartServer());
    first.reset();
    EXPECT_FALSE(ConnectRaw("PROGMAN"));
    EXPECT_TRUE(StartServer());
}

// Each root has its own service.
TEST_F(DdeServerTest, ServersOfTwoRootsServeSideBySide) {
    auto first = StartServer();
    ASSERT_TRUE(first);
    TempRoot other;
    auto second = StartServer();
    ASSERT_TRUE(second);
    ExpectWellBehavedConversationServed(*second);
    Drain(*first);
    EXPECT_EQ(received, std::vector<std::string>{"[ok]\r\n"});
}

// A server that died, without a chance to clean up, leaves nothing behind
// that keeps a new one from serving.
TEST_F(DdeServerTest, ServerThatDiedIsReplaced) {
    const pid_t child = ::fork();
    if (child == 0) {
        const auto server = StartServer();
        ::_exit(server ? 0 : 1); // no destructor runs
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(ConnectRaw("PROGMAN"));

    auto server = StartServer();
    ASSERT_TRUE(server);
    ExpectWellBehavedConversationServed(*server);
}

// The service is private: another user's conversation is not served, even
// one that reaches the socket by a way other than its folder (here a second
// name for it that everyone may use).
TEST_F(DdeServerTest, ConversationOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can connect as another user";
    auto server = StartServer();
    ASSERT_TRUE(server);
    std::string doorFolder = (fs::temp_directory_path() / "vantorel-door-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(doorFolder.data()));
    const struct RemoveDoor {
        fs::path folder;
        ~RemoveDoor() { fs::remove_all(folder); }
    } removeDoor{doorFolder};
    fs::permissions(doorFolder, fs::perms::owner_all | fs::perms::others_exec);
    const fs::path door = fs::path(doorFolder) / "door";
    const fs::path socket =
        std::getenv("XDG_RUNTIME_DIR") / fs::path("vantorel") / win::DdeSocketName("PROGMAN");
    ASSERT_EQ(::link(socket.c_str(), door.c_str()), 0);
    fs::permissions(door, fs::perms::all);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, door.c_str(), door.native().size());

    const std::string bytes = Frame("PROGMAN") + Frame(kCommands + '\0');
    const AsAnotherUser stranger([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    });
    ASSERT_TRUE(stranger.succeeded());
    Drain(*server);
    EXPECT_TRUE(received.empty());
    ExpectWellBehavedConversationServed(*server);
}

// A call from inside the handler reads what has come, so a conversation
// that has ended no longer keeps the server's descriptor readable (an
// event loop watching it would spin), and keeps the frames for later.
TEST_F(DdeServerTest, NestedCallEmptiesTheQueueOfEventsAndKeepsTheFrames) {
    std::unique_ptr<win::DdeServer> server;
    std::vector<bool> readableAfterNestedCall;
    server = win::DdeServer::Start("PROGMAN", "PROGMAN", [&](const std::string& text) {
        received.push_back(text);
        if (received.size() > 1)
            return;
        // The second conversation comes whole and ends while this one is
        // being handled.
        {
            win::UniqueFd client = ConnectRaw("PROGMAN");
            SendConversation(client);
        }
        for (int round = 0; round < 50 && !IsReadable(server->WaitFd()); ++round)
            ::usleep(10'000);
        for (int round = 0; round < 5; ++round)
            server->ProcessEvents(10);
        readableAfterNestedCall.push_back(IsReadable(server->WaitFd()));
        EXPECT_EQ(received.size(), 1u); // nothing handed over inside
    });
    ASSERT_TRUE(server);
    {
        win::UniqueFd client = ConnectRaw("PROGMAN");
        SendConversation(client);
    }
    ASSERT_TRUE(Serve(*server, 2));
    EXPECT_EQ(readableAfterNestedCall, std::vector<bool>{false});
    EXPECT_EQ(received, (std::vector<std::string>{kCommands, kCommands}));
}

} // namespace
