#include "installer/logic/stop_signals.h"

namespace {

volatile std::sig_atomic_t received = 0;

void Note(int) {
    received = 1;
}

} // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction noting {};
    noting.sa_handler = Note;
    sigemptyset(&noting.sa_mask);
    // Interrupted calls go on: the run looks at the note between its steps.
    noting.sa_flags = SA_RESTART;
    sigaction(SIGINT, &noting, &interrupt_);
    sigaction(SIGTERM, &noting, &terminate_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &terminate_, nullptr);
}

bool StopSignals::Received() {
    return received != 0;
}
