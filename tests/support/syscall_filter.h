#pragma once
// Fault injection by the kernel itself: a filter that makes chosen system
// calls of this process fail or stop it, for a test that needs a write to
// fail or a crash at an exact point. Install it in a forked child only: it
// cannot be removed again.

#include <cstdint>
#include <initializer_list>

// From now on every call of these system calls (numbers from
// <sys/syscall.h>) gets action, a SECCOMP_RET_* value: SECCOMP_RET_ERRNO |
// EIO fails it with EIO, SECCOMP_RET_TRAP raises SIGSYS before it runs.
// False when the filter could not be installed.
bool FilterSystemCalls(std::initializer_list<long> calls, std::uint32_t action);
