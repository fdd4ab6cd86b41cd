// A host program for the recorded-setup benchmark: a "setup" that writes
// COUNT files of 1 KiB into the folder OUT of its current directory.
//   write_files COUNT

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    ::mkdir("OUT", 0755);
    const std::string bytes(1024, 'x');
    for (long i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "OUT/F%07ld.DAT", i);
        const int file = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0 ||
            ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return 1;
        ::close(file);
    }
    return 0;
}
