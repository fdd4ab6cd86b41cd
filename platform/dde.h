#pragma once
// DDE, client side. A DDE service is a Unix-domain stream socket in a folder
// that only the user can enter (see DdeSocketFolder), so no other local user
// can take a service's name or reach it; its name holds a hash of the root
// and the service, so each root has its own services. Both ends also check
// that the other runs as the same user. A conversation connects, sends the
// topic as its first frame, then one frame per execute transaction; a frame
// is a 4-byte little-endian length and that many bytes.

#include "platform/unique_fd.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace win {

// A local socket address and the length that belongs to it. The address
// reaches the socket through the open socket folder, which it holds; when
// the folder is not usable, length is 0 and refusal says why.
struct DdeServiceAddress {
    sockaddr_un address{};
    socklen_t length = 0;
    UniqueFd folder;
    std::string refusal;
};

// The folder of the user's DDE sockets: the user's private runtime folder
// ("vantorel" in $XDG_RUNTIME_DIR, or, where that is not set or not this
// user's, the root's "dde/runtime"; see private_folder.h). It is made with
// mode 0700 and used only while it is a folder of this user that no one
// else may enter.
std::filesystem::path DdeSocketFolder();

// The socket's name of a service (the name without regard to case) on the
// current root, in the socket folder.
std::string DdeSocketName(std::string_view service);

// The socket address of a service on the current root.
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
