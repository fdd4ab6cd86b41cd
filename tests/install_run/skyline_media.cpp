/*
 * Builds the ground for install tests: a D: drive with sample media, a current directory, install
 * scripts and short waits. The constructor prepares the drive and files before a test body runs;
 * the helpers then supply scripts and look at results through Windows paths.
 */
#include "tests/install_run/skyline_media.h"

#include "platform/drives.h"
#include "platform/files.h"

SkylineTest::SkylineTest() {
    root.mapDrive('D', root.path() / "cdrom");
    for (const char* name : {"PINBALL.EX_", "TABLES.DAT", "remove.exe", "SKYSND.DL_"})
        TempRoot::writeFile(root.path() / "cdrom" / "SETUP" / name, MediaBytes(name));
    // The installer is started in the media's folder.
    if (!win::SetCurrentDirectoryA(kSource))
        ADD_FAILURE() << "cannot enter " << kSource;
}

// ScriptWithBody counts on exactly five entries standing before ":install".
std::vector<std::string> SkylineTest::SampleScript() {
    return {"\\Skyline",  "Skyline",  "Skyline Pinball", "pinball.exe",
            "skyline",    ":install", "PINBALL.EX_",     "TABLES.DAT",
            "remove.exe", "",         ":win\\system",    "SKYSND.DL_",
            "",           ":ini",     "~\\TABLES.DAT",   ":install"};
}

std::vector<std::string> SkylineTest::ScriptWithBody(std::vector<std::string> body) {
    std::vector<std::string> script = SampleScript();
    // Keeps "\\Skyline" through "skyline", so the body starts at index 5; a three-line body gives
    // eight lines.
    script.resize(5);
    script.insert(script.end(), body.begin(), body.end());
    return script;
}

InstallTimings SkylineTest::QuickTimings() {
    InstallTimings timings;
    timings.mainProgramWait = std::chrono::milliseconds(300);
    timings.mainProgramPoll = std::chrono::milliseconds(20);
    timings.programManagerStart = std::chrono::seconds(2);
    return timings;
}

std::filesystem::path SkylineTest::Host(const std::string& windowsPath) {
    // A path with no host counterpart becomes an empty path.
    return win::ToHostPath(windowsPath).value_or(std::filesystem::path());
}

std::optional<std::string> SkylineTest::FileText(const std::string& windowsPath) {
    return win::ReadWholeFile(windowsPath);
}
