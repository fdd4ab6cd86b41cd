// A program that writes one file through the stand-in and ends:
//   write_file_program WINDOWS-PATH TEXT
// for tests that stop a real process in the middle of a write. Exits 0 when
// the file was written.

#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    return win::WriteWholeFile(argv[1], argv[2]) ? 0 : 1;
}
