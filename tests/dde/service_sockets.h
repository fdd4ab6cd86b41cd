#pragma once
// The DDE service sockets as tests see them from outside: frames as they
// travel, raw connections, and the socket file a dead server leaves behind.

#include "platform/dde.h"
#include "platform/unique_fd.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

// The length in 4 bytes, least significant first, then the bytes.
inline std::string Frame(std::string_view bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::string frame;
    for (int shift = 0; shift < 32; shift += 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    return frame + std::string(bytes);
}

// The address of a service's socket; its folder is made if missing.
inline sockaddr_un ServiceAddress(std::string_view service) {
    const std::string path = win::DdeServicePath(service);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    return address;
}

// A connection that sends nothing by itself; empty when nobody listens.
inline win::UniqueFd ConnectRaw(std::string_view service) {
    const sockaddr_un address = ServiceAddress(service);
    win::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        fd.reset();
    return fd;
}

// Leaves the socket file of a server that has gone: bound, then closed
// without anyone listening. True when the file is there.
inline bool LeaveDeadSocket(std::string_view service) {
    const sockaddr_un address = ServiceAddress(service);
    win::UniqueFd dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    return ::bind(dead.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           std::filesystem::is_socket(address.sun_path);
}
