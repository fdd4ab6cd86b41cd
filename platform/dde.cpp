#include "platform/dde.h"

#include "platform/drives.h"
#include "platform/private_folder.h"
#include "platform/processes.h"
#include "platform/unique_fd.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

// How much of a service's name its socket name shows.
constexpr std::size_t kShownServiceLength = 32;

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// A frame: the length as 4 bytes, least significant first, then the bytes.
std::string Frame(std::string_view bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::string frame;
    for (int shift = 0; shift < 32; shift += 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    frame += bytes;
    return frame;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace

fs::path DdeSocketFolder() {
    return RuntimeFolder();
}

std::string DdeSocketName(std::string_view service) {
    // The root as the file system knows it, so that every spelling of one
    // root reaches the same service.
    std::error_code error;
    const fs::path root = RootDirectory();
    const fs::path canonical = fs::canonical(root, error);
    const std::string upper = UpperCase(service);
    const std::string hashed = (error ? root : canonical).string() + '\0' + upper;
    // 64-bit FNV-1a: ample to tell one user's roots apart.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : hashed)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The service's name is there only to be read in a listing of the folder.
    std::string shown;
    for (const char c : upper.substr(0, kShownServiceLength))
        shown += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::string(hex) + '-' + shown;
}

DdeServiceAddress DdeAddressOf(std::string_view service) {
    DdeServiceAddress result;
    PrivateFolder folder = OpenPrivateFolder(DdeSocketFolder());
    if (!folder.fd) {
        result.refusal = "the folder " + folder.reason;
        return result;
    }
    // Through the folder's handle: the folder checked is the folder used.
    const std::string path = PathThroughHandle(folder.fd.get(), DdeSocketName(service));
    result.folder = std::move(folder.fd);
    result.address.sun_family = AF_UNIX;
    std::memcpy(result.address.sun_path, path.data(), path.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return result;
}

fs::path DdeLockFile(std::string_view service) {
    return RootDirectory() / "dde" / (UpperCase(service) + ".lock");
}

bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

std::string DdeExecuteText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    text += '\0';
    return text;
}

DdeClientConv::~DdeClientConv() {
    CloseLink();
}

void DdeClientConv::SetLink(std::string_view service, std::string_view topic) {
    CloseLink();
    service_ = service;
    topic_ = topic;
}

bool DdeClientConv::Connect() {
    CloseLink();
    const DdeServiceAddress service = DdeAddressOf(service_);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd || service.length == 0)
        return false;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&service.address), service.length) !=
        0)
        return false;
    // Only this user can make a socket in the folder; a server of another
    // user (reached some other way) still gets nothing.
    if (!PeerIsThisUser(fd.get()))
        return false;
    if (!SendAll(fd.get(), Frame(topic_)))
        return false;
    fd_ = fd.release();
    return true;
}

bool DdeClientConv::OpenLink(std::chrono::milliseconds startWait) {
    if (Connect())
        return true;
    if (WinExec(service_ + " " + topic_, SW_SHOWMINNOACTIVE) <= 31)
        return false;
    // The server may need a moment after it is ready for input before it
    // listens; poll until it accepts or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + startWait;
    while (!Connect()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool DdeClientConv::ExecuteMacroLines(const std::vector<std::string>& lines) {
    return fd_ >= 0 && SendAll(fd_, Frame(DdeExecuteText(lines)));
}

bool DdeClientConv::CloseLinkWhenServed(std::chrono::milliseconds wait) {
    const UniqueFd closing(fd_);
    fd_ = -1;
    if (!closing || ::shutdown(closing.get(), SHUT_WR) != 0)
        return false;
    // The server sends nothing back: the end of the stream is its answer.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{closing.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char ignored[256];
        const ssize_t got = ::recv(closing.get(), ignored, sizeof ignored, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true; // ended, or reset by a server that has gone
    }
}

void DdeClientConv::CloseLink() {
    UniqueFd closing(fd_);
    fd_ = -1;
}

} // namespace win
