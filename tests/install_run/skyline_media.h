#pragma once
// A root laid out like the sample installation of a pinball product: the
// media on drive D in D:\SETUP (the installer's current directory), the
// Windows directory C:\WINDOWS, the default destination
// c:\program files\Skyline.

#include "common/line_list.h"
#include "installer/logic/install_run.h"
#include "tests/support/temp_root.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class SkylineTest : public RootTest {
  protected:
    static constexpr const char* kSource = "D:\\SETUP";
    static constexpr const char* kDestination = "c:\\program files\\Skyline";

    SkylineTest();

    // The sample script, line 1 as the user left it.
    static std::vector<std::string> SampleScript();
    // Lines 0 to 4 of the sample script followed by a body.
    static std::vector<std::string> ScriptWithBody(std::vector<std::string> body);

    // Short waits, so a missing file or server costs little time.
    static InstallTimings QuickTimings();

    // The host path of a Windows path in this root.
    static std::filesystem::path Host(const std::string& windowsPath);
    // A file's bytes, or nothing when it cannot be read.
    static std::optional<std::string> FileText(const std::string& windowsPath);
    // The bytes of a file of these lines, as the line list writes them.
    static std::string Text(std::vector<std::string> lines) {
        return LineList(std::move(lines)).text();
    }
    // The bytes each media file holds.
    static std::string MediaBytes(const std::string& name) { return "bytes of " + name; }
};
