// A write that fails half-way (here: the file size limit, standing in for a
// full disk) leaves the old file whole and no temporary file behind.

#include "platform/files.h"
#include "tests/support/temp_root.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Lets this process write no file beyond maxBytes while it lives; writes past
// that fail with an error instead of a signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t maxBytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using InterruptedWrite = RootTest;

TEST_F(InterruptedWrite, LeavesOldContentAndNoTemporaryFile) {
    const fs::path folder = root.driveC() / "data";
    TempRoot::writeFile(folder / "big.bin", std::string(8192, 'b'));
    TempRoot::writeFile(folder / "kept.ini", "old");
    struct Case {
        const char* name;
        bool (*write)();
    } const cases[] = {
        {"write", [] { return win::WriteWholeFile("C:\\data\\kept.ini", std::string(8192, 'n')); }},
        {"copy over",
         [] { return win::CopyFileA("C:\\data\\big.bin", "C:\\data\\kept.ini", false); }},
        {"copy new",
         [] { return win::CopyFileA("C:\\data\\big.bin", "C:\\data\\new.bin", false); }},
        {"write new",
         [] { return win::WriteWholeFile("C:\\data\\new.ini", std::string(8192, 'n')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool written = true;
        {
            FileSizeLimit limit(1024);
            written = c.write();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(TempRoot::readFile(folder / "kept.ini"), "old");
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"big.bin", "kept.ini"}));
    }
    // Without the limit the same writes go through.
    for (const Case& c : cases)
        EXPECT_TRUE(c.write()) << c.name;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"big.bin", "kept.ini", "new.bin", "new.ini"}));
}

} // namespace
