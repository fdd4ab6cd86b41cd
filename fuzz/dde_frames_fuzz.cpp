// The DDE server's reading of a conversation: any bytes sent over one
// connection, as a client would, then the conversation closed.

#include "fuzz/fuzz_root.h"
#include "platform/dde.h"
#include "platform/dde_server.h"

#include <cstdlib>
#include <sys/socket.h>

namespace {

win::DdeServer& Server() {
    static const auto server = [] {
        FuzzRoot();
        // A small cap, so that inputs reach it.
        auto started = win::DdeServer::Start(
            "PROGMAN", "PROGMAN", [](const std::string&) {}, 64 * 1024);
        if (!started)
            std::abort();
        return started;
    }();
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    win::DdeServer& server = Server();
    const win::DdeServiceAddress address = win::DdeAddressOf("PROGMAN");
    win::UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&address.address),
                  address.length) != 0)
        std::abort();
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t got = ::send(client.get(), data + sent, size - sent, MSG_NOSIGNAL);
        if (got <= 0)
            break; // dropped by the server
        sent += static_cast<std::size_t>(got);
        server.ProcessEvents(0);
    }
    client.reset();
    for (int round = 0; round < 3; ++round)
        server.ProcessEvents(0);
    return 0;
}
