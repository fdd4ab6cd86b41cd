#pragma once
// A fresh stand-in root for one test: a temporary directory that
// VANTOREL_ROOT names, with the process's working directory inside it.
// Everything is removed again when the test ends.

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The host directory of drive C.
    std::filesystem::path driveC() const { return path_ / "drive_c"; }
    // Adds "X=host" to the drives file.
    void mapDrive(char letter, const std::filesystem::path& host) const;
    // Writes a file (creating its folders) with the given bytes.
    static void writeFile(const std::filesystem::path& file, std::string_view bytes);
    static std::string readFile(const std::filesystem::path& file);

  private:
    std::filesystem::path path_;
    std::filesystem::path previousDirectory_;
    // The variables the root sets, as they were before: put back at its end.
    std::vector<std::pair<std::string, std::optional<std::string>>> previousEnvironment_;
};

// A test fixture that gives every case its own TempRoot.
class RootTest : public ::testing::Test {
  protected:
    TempRoot root;
};
