#pragma once
// A stand-in for Program Manager that only records: it listens on the
// PROGMAN service's socket and keeps the frames of every conversation.

#include "platform/unique_fd.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecordingServer {
  public:
    // One conversation's frames in the order they came: the topic, then one
    // per execute transaction.
    using Conversation = std::vector<std::string>;

    // Listens at once, so a client that connects after this finds it.
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // Stops listening once every conversation already connected has been
    // read to its end, and gives them all.
    std::vector<Conversation> Finish();

  private:
    void Serve();
    void Record(win::UniqueFd connection);

    win::UniqueFd listener_;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::vector<Conversation> conversations_;
    std::thread thread_;
};
