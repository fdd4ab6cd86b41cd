// The client's side of a conversation, byte for byte as a server gets it.

#include "platform/dde.h"
#include "platform/dde_server.h"
#include "platform/failure.h"
#include "platform/unique_fd.h"
#include "tests/dde/service_sockets.h"
#include "tests/support/temp_root.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// A bare listening socket at a service's path: the test accepts and reads
// what the client sent once the client is done.
class Listener {
  public:
    // ListenAt binds and listens before this returns, or throws, so a client may connect at once.
    // Its connection waits in the listen queue until Accept takes it.
    explicit Listener(std::string_view service) : socket_(ListenAt(service)) {}
    win::UniqueFd Accept() { return win::UniqueFd(::accept(socket_.get(), nullptr, nullptr)); }
    // Everything one conversation sent, up to its end.
    std::string ReadConversation() {
        // Close the client's link before calling this: the reads block until the other end closes,
        // so a conversation still open would hang the test.
        const win::UniqueFd conversation = Accept();
        std::string received;
        char buffer[256];
        ssize_t got;
        // The end of the stream and a read error both end the loop. A failed accept therefore
        // gives an empty string, which the comparison in the test then reports.
        while ((got = ::read(conversation.get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        return received;
    }

  private:
    win::UniqueFd socket_;
};

// Reads the variable anew at each call, so the result follows a test that changes it.
fs::path SocketFolder() {
    return fs::path(std::getenv("XDG_RUNTIME_DIR")) / "vantorel";
}

TEST_F(RootTest, ServiceSocketIsOnePerRootAndServiceWithoutRegardToCase) {
    EXPECT_EQ(win::DdeSocketFolder(), SocketFolder());
    const std::string name = win::DdeSocketName("progman");
    EXPECT_EQ(win::DdeSocketName("PROGMAN"), name);
    EXPECT_NE(win::DdeSocketName("OTHER"), name);
    // The name is joined to the folder as one path component, so a slash in it would point into
    // another folder.
    EXPECT_EQ(name.find('/'), std::string::npos);
    // The lock file's name is in upper case even when the service is asked for in lower case.
    EXPECT_EQ(win::DdeLockFile("progman"), root.path() / "dde" / "PROGMAN.lock");

    // While this second root exists, names are worked out for it. PROGMAN gave the same name as
    // progman above, so a difference now can come only from the root.
    TempRoot other;
    EXPECT_NE(win::DdeSocketName("PROGMAN"), name);
}

// The sockets' folder is made for the user alone, and where no runtime
// folder is given (or only a relative one, or one of another user), it is
// a folder of the root.
TEST_F(RootTest, SocketFolderIsMadeForTheUserAlone) {
    struct Case {
        const char* runtime; // nullptr: not set
        fs::path folder;
    };
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    // Kept from another user: this user's own, unless it can be given away.
    const fs::path theirs = root.path() / "theirs";
    fs::create_directory(theirs);
    fs::permissions(theirs, fs::perms::owner_all);
    if (::chown(theirs.c_str(), 65534, 65534) != 0)
        fs::remove(theirs); // then it is not there, and no runtime folder at all
    // The cases hold bare pointers into runtime and theirs, so both paths must outlive the array
    // and stay unchanged.
    const Case cases[] = {{runtime.c_str(), runtime / "vantorel"},
                          {nullptr, root.path() / "dde" / "runtime"},
                          {"", root.path() / "dde" / "runtime"},
                          {"relative/run", root.path() / "dde" / "runtime"},
                          {theirs.c_str(), root.path() / "dde" / "runtime"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime ? c.runtime : "(not set)");
        const std::string kept = runtime.string();
        if (c.runtime)
            setenv("XDG_RUNTIME_DIR", std::string(c.runtime).c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(win::DdeSocketFolder(), c.folder);
        // Asked for before the permissions are read, since that check needs the folder on disk. A
        // length above 0 means a usable address; otherwise refusal tells why, and is printed here.
        const win::DdeServiceAddress address = win::DdeAddressOf("PROGMAN");
        EXPECT_GT(address.length, 0u) << address.refusal;
        EXPECT_EQ(fs::status(c.folder).permissions(), fs::perms::owner_all);
        // Put back in every pass, so that the last case does not leave its unusable folder set for
        // what runs after the loop.
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    }
}

// A folder that another user could enter, or that is not the folder named,
// is never used: neither served in nor connected through.
TEST_F(RootTest, SocketFolderThatIsNotPrivateIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Target of the Link case. It is itself open to its owner alone, so only the link can be the
    // ground for refusing.
    const fs::path elsewhere = root.path() / "elsewhere";
    const Case cases[] = {
        {"OpenToOthers",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             // Set apart from the creation, whose mode the umask would narrow. Execute permission
             // alone, without read, is enough for others to reach a socket whose name they know.
             fs::permissions(folder,
                             fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
         }},
        {"Link",
         [&](const fs::path& folder) {
             fs::create_directory(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, folder);
         }},
        {"NotAFolder", [](const fs::path& folder) { TempRoot::writeFile(folder, "x"); }},
        {"OfAnotherUser",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             // GTEST_SKIP returns from this lambda only, which is why the loop asks IsSkipped
             // after make and leaves the test itself.
             if (::chown(folder.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "only root can give a folder to another user";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = SocketFolder();
        // For a symbolic link, remove_all takes away the link and not its target, so elsewhere is
        // removed separately. Each make then finds both paths free.
        fs::remove_all(folder);
        fs::remove_all(elsewhere);
        c.make(folder);
        if (::testing::Test::IsSkipped())
            return;
        const win::DdeServiceAddress address = win::DdeAddressOf("PROGMAN");
        EXPECT_EQ(address.length, 0u);
        EXPECT_NE(address.refusal.find(folder.string()), std::string::npos) << address.refusal;
        EXPECT_THROW(win::DdeServer::Start("PROGMAN", "PROGMAN", [](const std::string&) {}),
                     win::Failure);
        win::DdeClientConv conversation;
        conversation.SetLink("NOSUCHSERVICE", "NOSUCHSERVICE");
        EXPECT_FALSE(conversation.OpenLink(std::chrono::milliseconds(100)));
        // A server that had followed the link would have left its socket in the target folder.
        EXPECT_FALSE(fs::exists(elsewhere / win::DdeSocketName("PROGMAN")));
    }
}

// The length is given because the text contains a NUL, at which a plain literal would be cut. With
// line ends it is 7 bytes for [A()], 2 for the empty line, 8 for [B(x)] and 1 for the NUL: 18. No
// lines at all still give the NUL.
TEST_F(RootTest, ExecuteTextEndsEachLineAndTheWhole) {
    EXPECT_EQ(win::DdeExecuteText({"[A()]", "", "[B(x)]"}),
              std::string("[A()]\r\n\r\n[B(x)]\r\n\0", 18));
    EXPECT_EQ(win::DdeExecuteText({}), std::string(1, '\0'));
}

// Nobody accepts while the client sends: the connection and these few bytes wait in the kernel, so
// one thread can play both ends in turn.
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

    // The first execute holds 22 + 2 and 14 + 2 bytes and one NUL, 41 in all, so its frame starts
    // with the bytes 41, 0, 0, 0. Two lines in one call share a frame; the second call gets its
    // own.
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
    // No CloseLink is called here: the read below comes to its end only because SetLink has closed
    // the socket. Just the topic frame has been sent by then, and the refused execute adds
    // nothing.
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
    // The returned descriptor is a temporary, so it closes at the end of this statement.
    listener.Accept(); // accepted and closed at once
    // Each attempt sends 1000 lines of 102 bytes and a NUL, 102001 bytes. Writing to a closed peer
    // raises SIGPIPE by default, which would end the test program, so reaching the check below is
    // part of the result.
    const std::vector<std::string> lines(1000, std::string(100, 'x'));
    bool failed = false;
    for (int attempt = 0; attempt < 100 && !failed; ++attempt)
        failed = !conversation.ExecuteMacroLines(lines);
    EXPECT_TRUE(failed);
}

// However long the root, a conversation reaches its server.
TEST_F(RootTest, ConversationReachesItsServerWhateverTheRootsLength) {
    // The two parts add over 250 characters, more than the 108 bytes of sun_path on Linux, while
    // each stays within the usual limit of 255 for one name.
    const fs::path longRoot = root.path() / std::string(150, 'r') / std::string(100, 's');
    fs::create_directories(longRoot);
    // Must come before the listener and the client are set up, as both work out the service's
    // address from the current root.
    setenv("VANTOREL_ROOT", longRoot.c_str(), 1);
    Listener listener("PROGMAN");
    win::DdeClientConv conversation;
    conversation.SetLink("PROGMAN", "PROGMAN");
    ASSERT_TRUE(conversation.OpenLink(std::chrono::milliseconds(200)));
    EXPECT_TRUE(conversation.ExecuteMacroLines({"[x]"}));
    conversation.CloseLink();
    EXPECT_EQ(listener.ReadConversation(), Frame("PROGMAN") + Frame(std::string("[x]\r\n\0", 6)));
}

// Another user can neither take a service's name nor reach a service.
TEST_F(RootTest, AnotherUserCannotTakeOrReachTheService) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    const auto server = win::DdeServer::Start("PROGMAN", "PROGMAN", [](const std::string&) {});
    ASSERT_TRUE(server);
    // The socket's plain path, as another user would name it.
    sockaddr_un plain{};
    plain.sun_family = AF_UNIX;
    // OTHER has no server, so the bind cannot fail merely because the name is in use. PROGMAN is
    // served, so the connect has something to reach.
    const std::string path = (SocketFolder() / win::DdeSocketName("OTHER")).string();
    const std::string served = (SocketFolder() / win::DdeSocketName("PROGMAN")).string();
    // Strictly less, so that at least one zero byte of the cleared structure remains to end the
    // path.
    ASSERT_LT(std::max(path.size(), served.size()), sizeof plain.sun_path);
    sockaddr_un taken = plain;
    std::memcpy(taken.sun_path, path.data(), path.size());
    sockaddr_un reached = plain;
    std::memcpy(reached.sun_path, served.data(), served.size());
    // Both addresses are filled in beforehand because the work runs in a forked child, where only
    // async-signal-safe calls are allowed. It succeeds when the bind and the connect are both
    // refused.
    const AsAnotherUser stranger([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&taken), sizeof taken) != 0 &&
               ::connect(other, reinterpret_cast<const sockaddr*>(&reached), sizeof reached) != 0;
    });
    EXPECT_TRUE(stranger.succeeded());
    EXPECT_FALSE(fs::exists(path));
}

// The check that both ends make of each other: the user at the other end.
TEST_F(RootTest, PeerOfAnotherUserIsTold) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    // A listener in the abstract namespace, which anyone may reach.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract names are not files and so are not kept apart by the test's root; the process id
    // keeps runs at the same time from colliding.
    const std::string name = "vantorel-test-peer-" + std::to_string(::getpid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // An abstract name starts after a zero byte and is exactly as long as the address length says.
    // Passing the whole structure's size would make the trailing zeros part of the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const win::UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener.get(), 4), 0);

    const AsAnotherUser stranger([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    });
    // Checked before the accept, which would block forever with no connection waiting. The child
    // holds its socket open until stranger goes, so the peer is still there when it is examined.
    ASSERT_TRUE(stranger.succeeded());
    const win::UniqueFd theirs(::accept(listener.get(), nullptr, nullptr));
    EXPECT_FALSE(win::PeerIsThisUser(theirs.get()));

    // The same listener now gets a connection from this process, so the different answer rests on
    // the user alone. The stranger's connection has already been taken, so the next accept returns
    // this one.
    const win::UniqueFd mine(::socket(AF_UNIX, SOCK_STREAM, 0));
    ASSERT_EQ(::connect(mine.get(), reinterpret_cast<const sockaddr*>(&address), length), 0);
    const win::UniqueFd accepted(::accept(listener.get(), nullptr, nullptr));
    EXPECT_TRUE(win::PeerIsThisUser(accepted.get()));
}

} // namespace
