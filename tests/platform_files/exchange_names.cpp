// exchange_names A B: swaps two names in one step (renameat2 with
// RENAME_EXCHANGE), for tests whose other process exchanges names; the
// shell's own tools cannot.

#include <cstdio>
#include <fcntl.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: exchange_names A B\n", stderr);
        return 2;
    }
    if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
        std::perror("renameat2");
        return 1;
    }
    return 0;
}
