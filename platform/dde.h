#pragma once
// DDE, client side. A DDE service is a Unix-domain stream socket named in
// Linux's abstract namespace (no file, so the root's length never matters):
// the name holds the user's id and a hash of the root and the service, so
// each root has its own services. Both ends check that the other runs as the
// same user, which keeps a service private to its user. A conversation
// connects, sends the topic as its first frame, then one frame per execute
// transaction; a frame is a 4-byte little-endian length and that many bytes.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace win {

// A local socket address and the length that belongs to it.
struct DdeServiceAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The socket address of a service (the name without regard to case) on the
// current root.
DdeServiceAddress DdeAddressOf(std::string_view service);

// The file whose lock a running server of the service holds, in the root's
// "dde" folder: "<SERVICE>.lock".
std::filesystem::path DdeLockFile(std::string_view service);

// True when the other end of a connected local socket runs as this user.
bool PeerIsThisUser(int socket);

// The execute frame's bytes for a list of lines: each line followed by CR LF,
// the whole followed by one NUL byte.
std::string DdeExecuteText(const std::vector<std::string>& lines);

// A DDE client conversation in manual connect mode: setting the link only
// stores the names; OpenLink connects.
class DdeClientConv {
  public:
    DdeClientConv() = default;
    ~DdeClientConv();
    DdeClientConv(const DdeClientConv&) = delete;
    DdeClientConv& operator=(const DdeClientConv&) = delete;

    // Closes any earlier conversation and stores the names.
    void SetLink(std::string_view service, std::string_view topic);
    // Connects (DdeConnect) to a server that is running, starting none.
    bool Connect();
    // Connects (DdeConnect). When that fails, starts "<service> <topic>" with
    // WinExec (minimised, not activated), waits up to startWait for the
    // service to accept, and connects once more.
    bool OpenLink(std::chrono::milliseconds startWait = std::chrono::seconds(10));
    // One XTYP_EXECUTE transaction with the lines' text; does not wait for the
    // server. False when no conversation is open or the send fails.
    bool ExecuteMacroLines(const std::vector<std::string>& lines);
    // DdeDisconnect.
    void CloseLink();
    // Ends the conversation from this side and waits up to `wait` until the
    // server has ended it too, which it does once it has carried out every
    // transaction sent: what the commands make is then there. False when
    // the server did not end it in time (the conversation is closed all
    // the same).
    bool CloseLinkWhenServed(std::chrono::milliseconds wait);
    bool IsOpen() const { return fd_ >= 0; }

  private:
    std::string service_;
    std::string topic_;
    int fd_ = -1;
};

} // namespace win
