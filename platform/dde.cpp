#include "platform/dde.h"

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/processes.h"
#include "platform/unique_fd.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace win {
namespace {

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

std::string DdeServicePath(std::string_view service) {
    const std::string path = (RootDirectory() / "dde" / UpperCase(service)).string();
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        throw Failure("The DDE service path " + path + " is too long for a local socket (at most " +
                      std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
                      " bytes); use a shorter root directory");
    return path;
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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = DdeServicePath(service_);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return false;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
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

void DdeClientConv::CloseLink() {
    UniqueFd closing(fd_);
    fd_ = -1;
}

} // namespace win
