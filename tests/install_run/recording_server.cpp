#include "tests/install_run/recording_server.h"

#include "tests/dde/service_sockets.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

// Waits up to timeoutMs for the descriptor to become readable.
bool Readable(int fd, int timeoutMs) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, timeoutMs) > 0;
}

// Splits bytes into frames: a 4-byte little-endian length, then the bytes.
// An incomplete frame at the end is kept whole so a test sees it.
std::vector<std::string> SplitFrames(const std::string& bytes) {
    std::vector<std::string> frames;
    std::size_t at = 0;
    while (bytes.size() - at >= 4) {
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += 4;
        frames.push_back(bytes.substr(at, length));
        at += std::min<std::size_t>(length, bytes.size() - at);
    }
    if (at < bytes.size())
        frames.push_back(bytes.substr(at));
    return frames;
}

} // namespace

RecordingServer::RecordingServer() : listener_(ListenAt("PROGMAN")) {
    thread_ = std::thread([this] { Serve(); });
}

RecordingServer::~RecordingServer() {
    if (thread_.joinable())
        Finish();
}

std::vector<RecordingServer::Conversation> RecordingServer::Finish() {
    stopping_ = true;
    thread_.join();
    std::lock_guard lock(mutex_);
    return conversations_;
}

void RecordingServer::Serve() {
    // A client's connect() has queued its conversation by the time it
    // returns, so once stopping, one more look finds every conversation that
    // was started before.
    for (;;) {
        const bool stopRequested = stopping_;
        if (Readable(listener_.get(), 20))
            Record(win::UniqueFd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)));
        else if (stopRequested)
            return;
    }
}

void RecordingServer::Record(win::UniqueFd connection) {
    std::string received;
    // Bounded: a client that never closes cannot hold the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[4096];
    while (connection && std::chrono::steady_clock::now() < deadline) {
        if (!Readable(connection.get(), 50))
            continue;
        const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    std::lock_guard lock(mutex_);
    conversations_.push_back(SplitFrames(received));
}
