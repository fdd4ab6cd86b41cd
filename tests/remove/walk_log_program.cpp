// Walks the uninstall log of the current directory as Uninstall does and
// ends: for tests that run the walk as a process of its own.

#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"

#include <string>

int main() {
    LineList un;
    un.loadFromFile(std::string(uninstall::kLogName));
    uninstall::DeleteLoggedEntries(un);
    return 0;
}
