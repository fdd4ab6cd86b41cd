#pragma once
// The program files of the running processes, taken at one moment, for work
// that applies the in-use rule to many files: one look at the process table
// instead of one per file.

#include <filesystem>
#include <set>
#include <sys/types.h>
#include <utility>

namespace win {

class RunningPrograms {
  public:
    // The program file of every process running now.
    static RunningPrograms Now();

    // True when the file, by its device and inode, is one of them.
    bool Holds(dev_t device, ino_t inode) const;

  private:
    std::set<std::pair<dev_t, ino_t>> images_;
};

} // namespace win
