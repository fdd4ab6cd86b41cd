#pragma once
// Ctrl+C and a polite kill (SIGINT, SIGTERM) during an install from a
// shell: while a StopSignals lives they do not end the process but are
// noted, so that the run stops before its next step and takes back what it
// did. The handlers that were there before come back when it goes.

#include <csignal>

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether one of the signals came since the StopSignals was made.
    static bool Received();

  private:
    struct sigaction interrupt_ {};
    struct sigaction terminate_ {};
};
