// The main of every test program: a home of its own, a QApplication for the
// widget tests (the offscreen platform under CTest), then GoogleTest.

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// A test that makes no temporary root of its own still uses a root, menu
// folders and a runtime folder: they come from this process's own home, so
// nothing a test does reaches the real user's. Removed when the program
// ends.
class TestHome {
  public:
    TestHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantorel-home-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the test program's home");
        path_ = pattern;
        const auto folder = [&](const char* name) {
            const std::filesystem::path made = path_ / name;
            std::filesystem::create_directories(made);
            std::filesystem::permissions(made, std::filesystem::perms::owner_all);
            return made;
        };
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", folder(".local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder(".config").c_str(), 1);
        setenv("XDG_CACHE_HOME", folder(".cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder("runtime").c_str(), 1);
        unsetenv("VANTOREL_ROOT");
    }
    ~TestHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

  private:
    std::filesystem::path path_;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const TestHome home;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
