#pragma once
// Runs a program under strace, which injects a fault or a delay into chosen
// system calls of it and of its children: for tests that need a process
// killed at an exact call, or a race window held open long enough to be
// hit on a loaded machine.

#include <optional>
#include <string>
#include <vector>

// True when strace is there to run.
bool StraceInstalled();

// Runs command (its program a path) in the current directory with this
// process's environment; injection is strace's "-e inject=" text, such as
// "rename,renameat:signal=SIGKILL" or "unlink,unlinkat:delay_enter=300".
// Only the calls it names are stopped at. Returns the wait status of
// strace, which ends the way its program ended; nullopt when it could not
// be started.
std::optional<int> RunWithInjection(const std::string& injection,
                                    const std::vector<std::string>& command);

// True when a wait status from RunWithInjection says the program was killed
// by signal.
bool KilledBy(int status, int signal);
