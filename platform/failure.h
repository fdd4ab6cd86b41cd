#pragma once
// The failure that a platform call raises when a command cannot go on
// (a file that cannot be opened or created, a list index out of range, a
// folder that cannot be entered). The program's general error handler shows
// its message followed by a full stop.

#include <stdexcept>
#include <string>

namespace win {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace win
