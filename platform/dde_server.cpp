#include "platform/dde_server.h"

#include "common/text_order.h"
#include "platform/dde.h"
#include "platform/failure.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace win {
namespace {

// Larger frames are taken for garbage and end the conversation rather than
// the server's memory.
constexpr std::uint32_t kMaxFrame = 16 * 1024 * 1024;

// How long accepting rests when the process has no descriptor to spare.
constexpr long kAcceptPauseNs = 100'000'000;

void Watch(int events, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(events, EPOLL_CTL_ADD, fd, &event) != 0)
        throw Failure(std::string("Cannot watch a DDE conversation: ") + std::strerror(errno));
}

std::uint32_t FrameLength(std::string_view bytes) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return length;
}

} // namespace

DdeServer::DdeServer(std::string topic, ExecuteHandler onExecute, std::size_t memoryCap)
    : topic_(std::move(topic)), onExecute_(std::move(onExecute)), memoryCap_(memoryCap) {}

std::unique_ptr<DdeServer> DdeServer::Start(std::string_view service, std::string_view topic,
                                            ExecuteHandler onExecute, std::size_t memoryCap) {
    const std::filesystem::path lockFile = DdeLockFile(service);
    std::error_code ignored;
    std::filesystem::create_directories(lockFile.parent_path(), ignored);

    std::unique_ptr<DdeServer> server(
        new DdeServer(std::string(topic), std::move(onExecute), memoryCap));
    // The lock is held for the server's life and released by the system when
    // its process dies, so a locked file means a live server.
    server->lock_.reset(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!server->lock_)
        throw Failure("Cannot create file " + lockFile.string());
    if (::flock(server->lock_.get(), LOCK_EX | LOCK_NB) != 0)
        return nullptr;
    // The lock file names the serving process, for whoever has to end it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(server->lock_.get(), 0) != 0 ||
        ::write(server->lock_.get(), pid.data(), pid.size()) != static_cast<ssize_t>(pid.size()))
        throw Failure("Cannot create file " + lockFile.string());

    // Holding the lock, this server is the only one: a socket already at
    // its name was left by one that died, and nothing listens there.
    DdeServiceAddress address = DdeAddressOf(service);
    if (address.length == 0)
        throw Failure("Cannot serve DDE " + std::string(service) + ": " + address.refusal);
    server->socketFolder_ = std::move(address.folder);
    server->socketName_ = DdeSocketName(service);
    if (::unlinkat(server->socketFolder_.get(), server->socketName_.c_str(), 0) != 0 &&
        errno != ENOENT)
        throw Failure("Cannot serve DDE " + std::string(service) + ": " + std::strerror(errno));
    server->listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!server->listener_ ||
        ::bind(server->listener_.get(), reinterpret_cast<const sockaddr*>(&address.address),
               address.length) != 0 ||
        ::listen(server->listener_.get(), 16) != 0)
        throw Failure("Cannot serve DDE " + std::string(service) + ": " + std::strerror(errno));

    server->events_.reset(::epoll_create1(EPOLL_CLOEXEC));
    if (!server->events_)
        throw Failure(std::string("Cannot serve DDE: ") + std::strerror(errno));
    server->acceptPause_.reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!server->acceptPause_)
        throw Failure(std::string("Cannot serve DDE: ") + std::strerror(errno));
    Watch(server->events_.get(), server->listener_.get());
    Watch(server->events_.get(), server->acceptPause_.get());
    return server;
}

DdeServer::~DdeServer() {
    // Removed while the lock is still held: no new server has bound it yet.
    if (listener_)
        ::unlinkat(socketFolder_.get(), socketName_.c_str(), 0);
}

void DdeServer::ProcessEvents(int timeoutMs) {
    epoll_event ready[16];
    const int count = ::epoll_wait(events_.get(), ready, 16, timeoutMs);
    for (int i = 0; i < count; ++i) {
        const int fd = ready[i].data.fd;
        if (fd == listener_.get()) {
            AcceptConversations();
            continue;
        }
        if (fd == acceptPause_.get()) {
            ResumeAccepting();
            continue;
        }
        const auto found = conversations_.find(fd);
        if (found != conversations_.end() && !ReadConversation(found->second))
            Drop(found);
    }
    HandOverFrames();
}

void DdeServer::HandOverFrames() {
    // A nested call leaves them to the call that is handing over already,
    // which keeps their order and never runs the handler inside itself.
    if (handingOver_)
        return;
    handingOver_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{handingOver_};
    while (!frames_.empty()) {
        std::string frame = std::move(frames_.front());
        frames_.pop_front();
        held_ -= frame.size();
        onExecute_(frame);
    }
}

void DdeServer::Drop(std::map<int, Conversation>::iterator conversation) {
    held_ -= conversation->second.received.size();
    conversations_.erase(conversation); // closing the socket also unwatches it
}

void DdeServer::AcceptConversations() {
    for (;;) {
        UniqueFd socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket) {
            // The connection stays queued, and the listener readable: without
            // a rest the loop would spin until a descriptor frees up.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                PauseAccepting();
            return;
        }
        // Another user's conversation is refused: the service is private.
        if (!PeerIsThisUser(socket.get()))
            continue;
        Watch(events_.get(), socket.get());
        const int fd = socket.get();
        conversations_[fd].socket = std::move(socket);
    }
}

void DdeServer::PauseAccepting() {
    itimerspec rest{};
    rest.it_value.tv_nsec = kAcceptPauseNs;
    if (::timerfd_settime(acceptPause_.get(), 0, &rest, nullptr) != 0)
        return; // without the timer nothing would wake the listener again
    ::epoll_ctl(events_.get(), EPOLL_CTL_DEL, listener_.get(), nullptr);
}

void DdeServer::ResumeAccepting() {
    std::uint64_t expirations = 0;
    if (::read(acceptPause_.get(), &expirations, sizeof expirations) < 0)
        return;
    Watch(events_.get(), listener_.get());
}

bool DdeServer::ReadConversation(Conversation& conversation) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(conversation.socket.get(), buffer, sizeof buffer);
        if (got > 0) {
            const auto bytes = static_cast<std::size_t>(got);
            // Many conversations that each send part of a large frame must
            // not take the server's memory: the one that would pass the cap
            // is dropped, and what it held is freed.
            if (bytes > memoryCap_ - held_)
                return false;
            std::string& received = conversation.received;
            received.append(buffer, bytes);
            held_ += bytes;
            // Complete frames are taken out and a bad length is seen as
            // soon as it arrives, so a client that keeps sending cannot pile
            // up more than one frame here; the frames taken stay counted
            // until they are handed over.
            const bool goesOn = TakeFrames(conversation);
            // Room that a large frame took is given back once it is handled.
            if (received.capacity() > 2 * received.size() + sizeof buffer)
                received.shrink_to_fit();
            if (!goesOn)
                return false;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Frames that arrived before the client hung up were handled above.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool DdeServer::TakeFrames(Conversation& conversation) {
    std::string& received = conversation.received;
    while (received.size() >= 4) {
        const std::uint32_t length = FrameLength(received);
        if (length > kMaxFrame)
            return false;
        if (received.size() < 4 + std::size_t{length})
            return true;
        std::string frame = received.substr(4, length);
        received.erase(0, 4 + std::size_t{length});
        held_ -= 4 + std::size_t{length};
        if (!conversation.topicRead) {
            if (CompareText(frame, topic_) != 0)
                return false;
            conversation.topicRead = true;
            continue;
        }
        // Text ends at its NUL, as a DDE text transaction does.
        frame.resize(std::strlen(frame.c_str()));
        held_ += frame.size();
        frames_.push_back(std::move(frame));
    }
    return true;
}

} // namespace win
