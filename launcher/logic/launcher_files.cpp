#include "launcher/logic/launcher_files.h"

#include "platform/ansi.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/kept_files.h"

#include <algorithm>
#include <memory>

std::string CataloguePath(const std::string& windowsDirectory) {
    return windowsDirectory + "\\games.ini";
}

std::string SettingsPath(const std::string& windowsDirectory) {
    return windowsDirectory + "\\tess.ini";
}

std::string BackupPath(const std::string& cataloguePath, std::size_t number) {
    return win::NumberedBackupPath(cataloguePath, number);
}

std::optional<std::size_t> FindKey(const LineList& ini, std::string_view key) {
    const auto& lines = ini.lines();
    const auto found = std::find(lines.begin(), lines.end(), key);
    if (found == lines.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - lines.begin());
}

std::optional<std::string> KeyValue(const LineList& ini, std::string_view key) {
    const auto position = FindKey(ini, key);
    if (!position || *position + 1 >= ini.count())
        return std::nullopt;
    return ini.at(*position + 1);
}

namespace {

// The number of lines and the first line of the first group that cannot
// be loaded, if any: one with an empty name, one whose separator line is not
// blank, or one cut short before its separator line (only the very last
// group may lack that). The launcher writes a single space as the separator;
// a line with text in its place means that a line is missing (or one too
// many) above it, and every group from there on would be read shifted: a
// RUN path taken for a name, a name for a separator.
struct LineSurvey {
    std::size_t count = 0;
    std::optional<std::size_t> damaged;
};

constexpr std::size_t kSeparatorLine = 3;

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

LineSurvey SurveyLines(std::string_view bytes) {
    LineSurvey survey;
    LineReader reader(bytes);
    for (std::string_view line; reader.Next(line); ++survey.count) {
        if (survey.damaged)
            continue;
        const std::size_t inGroup = survey.count % 4;
        if ((inGroup == 0 && line.empty()) || (inGroup == kSeparatorLine && !IsBlank(line)))
            survey.damaged = survey.count - inGroup;
    }
    if (!survey.damaged && survey.count % 4 != 0 && survey.count % 4 < kSeparatorLine)
        survey.damaged = survey.count - survey.count % 4;
    return survey;
}

// The first line of the first group that a NUL byte cuts, if the bytes hold
// one: reading stops at it, so the groups after it would be lost without a
// word. A NUL in a separator line cuts no entry; the next group is the first
// lost. `lineCount` is the number of lines read before the NUL.
std::optional<std::size_t> FirstGroupCutByNul(std::string_view bytes, std::size_t lineCount) {
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return std::nullopt;
    const bool startsALine = nul == 0 || bytes[nul - 1] == '\r' || bytes[nul - 1] == '\n';
    const std::size_t nulLine = startsALine ? lineCount : lineCount - 1;
    return nulLine % 4 == kSeparatorLine ? nulLine + 1 : nulLine - nulLine % 4;
}

} // namespace

std::optional<CatalogueDamage> LoadCatalogue(const std::string& path, CatalogueLines& rawdata) {
    if (!win::FileExists(path))
        return std::nullopt;
    std::optional<std::string> read = win::ReadWholeFile(path);
    if (!read)
        throw win::Failure("Cannot open file " + path);
    // The lines are read from the bytes, kept where they are.
    auto bytes = std::make_unique<std::string>(std::move(*read));
    const LineSurvey survey = SurveyLines(*bytes);
    auto damaged = survey.damaged;
    if (const auto cut = FirstGroupCutByNul(*bytes, survey.count))
        damaged = std::min(damaged.value_or(*cut), *cut);
    std::string original = damaged ? *bytes : std::string();
    rawdata.Adopt(std::move(bytes), survey.count);
    if (!damaged)
        return std::nullopt;
    rawdata.truncate(*damaged);
    return CatalogueDamage{*damaged + 1, std::move(original)};
}

std::optional<std::string> KeepDamagedOriginal(const std::string& cataloguePath,
                                               std::optional<std::string>& damagedOriginal) {
    if (!damagedOriginal)
        return std::nullopt;
    for (std::size_t number = 0;; ++number) {
        std::string backup = BackupPath(cataloguePath, number);
        // Only a quicker way past the names in use: the write itself never
        // takes a name that is in use, whenever it came to be.
        if (win::FileExists(backup))
            continue;
        switch (win::WriteNewFile(backup, *damagedOriginal)) {
        case win::NewFile::Written:
            damagedOriginal.reset();
            return backup;
        case win::NewFile::NameTaken:
            continue;
        case win::NewFile::Failed:
            throw win::Failure("Cannot create file " + backup);
        }
    }
}

LauncherSettings ReadSettings(const std::string& path, LineList& ini) {
    ini.loadFromFile(path);
    LauncherSettings settings;
    settings.runClose = KeyValue(ini, kRunCloseKey) == "true";
    if (auto installDirectory = KeyValue(ini, kRunKey))
        settings.installDirectory = std::move(*installDirectory);
    return settings;
}

void WriteSettings(const std::string& path, LineList& ini, bool runClose) {
    ini.clear();
    if (win::FileExists(path))
        ini.loadFromFile(path);
    const std::string value = runClose ? "true" : "false";
    if (const auto position = FindKey(ini, kRunCloseKey)) {
        // On the last line there is no value line to delete; the value is
        // added at the end.
        if (*position + 1 < ini.count())
            ini.remove(*position + 1);
        ini.insert(*position + 1, value);
    } else {
        ini.add("");
        ini.add(std::string(kRunCloseKey));
        ini.add(value);
    }
    ini.saveToFile(path);
}

std::string NotInstalledMessage(const std::string& openFailure, const std::filesystem::path& root) {
    // The error box ends the message with its full stop.
    return openFailure + ".\n\nThe Tessaline 95 is not installed on this root, " +
           win::Utf8ToAnsi(root.string()) +
           ". Install it with ./run.sh in the suite's sources, or with the installer on its "
           "media: build/media/tessaline in a build, /usr/share/vantorel/media/tessaline from "
           "the package";
}

std::string DamageMessage(const std::string& path, std::size_t line) {
    return "The catalogue " + path + " is damaged from line " + std::to_string(line) +
           " on: the entries from that line on were not loaded.";
}

std::string BackupMessage(const std::string& backupPath) {
    // The path has a line of its own: a message box would break it after
    // the drive's colon to fill the line before it.
    return "The damaged catalogue file is kept unchanged as:\n" + backupPath;
}
