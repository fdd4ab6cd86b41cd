#pragma once
// The DDE service sockets as tests see them from outside: frames as they
// travel, raw connections and bare listeners.

#include "platform/dde.h"
#include "platform/unique_fd.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The length in 4 bytes, least significant first, then the bytes.
inline std::string Frame(std::string_view bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::string frame;
    for (int shift = 0; shift < 32; shift += 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    return frame + std::string(bytes);
}

// A connection that sends nothing by itself; empty when nobody listens.
inline win::UniqueFd ConnectRaw(std::string_view service) {
    const win::DdeServiceAddress address = win::DdeAddressOf(service);
    win::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
        0)
        fd.reset();
    return fd;
}

// A bare socket listening at a service's address, as a server would.
inline win::UniqueFd ListenAt(std::string_view service) {
    const win::DdeServiceAddress address = win::DdeAddressOf(service);
    // A socket left by an earlier listener goes first, as a server that
    // holds the service's lock removes a dead one's.
    ::unlinkat(address.folder.get(), win::DdeSocketName(service).c_str(), 0);
    win::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
            0 ||
        ::listen(fd.get(), 8) != 0)
        throw std::runtime_error("cannot listen at the service's address");
    return fd;
}

// Work done in a child process that runs as the user "nobody" (only root can
// do that): the child keeps what it opened until the object goes. The work
// may make only async-signal-safe calls.
class AsAnotherUser {
  public:
    template <typename Work> explicit AsAnotherUser(Work work) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(stop_) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only the parent's end of the stop pipe may keep it open.
            ::close(stop_[1]);
            ::close(ready[0]);
            const char ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && work() ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            char ignored;
            (void)!::read(stop_[0], &ignored, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop_[0]);
        char ok = 0;
        succeeded_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~AsAnotherUser() {
        ::close(stop_[1]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

    bool succeeded() const { return succeeded_; }

  private:
    static constexpr uid_t kNobody = 65534;
    int stop_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool succeeded_ = false;
};
