#pragma once
// DDE, server side: serves one service and topic at the socket address that
// DdeAddressOf gives, and hands the text of each execute transaction to a
// handler. Only one server of a service runs on a root at a time: it holds a
// lock on the file that DdeLockFile names, which also holds its process id.
// Conversations of other users are refused.
//
// The server runs on its owner's thread: its one descriptor, WaitFd(),
// becomes readable whenever a conversation starts or sends something, and
// ProcessEvents() then does the work. An event loop can watch that
// descriptor; a plain loop can call ProcessEvents() with a timeout. The
// socket is made afresh by each server (one left by a server that died is
// removed, as the lock shows that none serves) and removed when it ends.

#include "platform/unique_fd.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace win {

class DdeServer {
  public:
    // Gets the text of one execute transaction, up to its terminating NUL.
    using ExecuteHandler = std::function<void(const std::string& text)>;

    // What all conversations together may hold of frames that have not
    // arrived whole or not been handed over yet; ample for any real command
    // list.
    static constexpr std::size_t kMemoryCap = 64 * 1024 * 1024;

    // Starts serving. Returns null when a server of this service is already
    // running; raises Failure when the socket cannot be set up. A
    // conversation whose bytes would take the unfinished frames of all
    // conversations past memoryCap is dropped.
    static std::unique_ptr<DdeServer> Start(std::string_view service, std::string_view topic,
                                            ExecuteHandler onExecute,
                                            std::size_t memoryCap = kMemoryCap);
    ~DdeServer();
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;

    int WaitFd() const { return events_.get(); }
    // Waits up to timeoutMs (0: not at all) for activity, then accepts new
    // conversations, reads what has arrived and hands every complete frame
    // to the handler. A call from inside the handler (a modal box's nested
    // event loop, say) reads and accepts as well, so the descriptor does not
    // stay readable, but keeps the frames for the outer call, which hands
    // them over in order once the handler has returned.
    void ProcessEvents(int timeoutMs = 0);

  private:
    struct Conversation {
        UniqueFd socket;
        std::string received;
        bool topicRead = false;
    };

    DdeServer(std::string topic, ExecuteHandler onExecute, std::size_t memoryCap);
    void AcceptConversations();
    // With no descriptor left for a new conversation, the listener is left
    // unwatched for a moment; the pause timer's descriptor brings it back.
    void PauseAccepting();
    void ResumeAccepting();
    // False when the conversation has ended (closed by the client, or not
    // for our topic) and should be dropped.
    bool ReadConversation(Conversation& conversation);
    // Moves the complete frames out of what the conversation received.
    bool TakeFrames(Conversation& conversation);
    void HandOverFrames();
    void Drop(std::map<int, Conversation>::iterator conversation);

    std::string topic_;
    ExecuteHandler onExecute_;
    UniqueFd lock_;
    UniqueFd socketFolder_;
    std::string socketName_;
    UniqueFd listener_;
    UniqueFd events_;
    UniqueFd acceptPause_;
    std::map<int, Conversation> conversations_;
    std::deque<std::string> frames_; // complete, not yet handed to the handler
    std::size_t memoryCap_;
    std::size_t held_ = 0; // bytes of frames not yet handed over, all conversations together
    bool handingOver_ = false;
};

} // namespace win
