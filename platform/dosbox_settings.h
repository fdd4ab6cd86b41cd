#pragma once
// DOSBox's settings: those of the root's dosbox/dosbox.conf, which every DOS
// program gets, and settings of a start's own laid over them.
//
// A setting is named "section.key" or just "key", the section then found
// from DOSBox's own table of sections and keys ("memsize" is in [dosbox],
// "cycles" in [cpu]). Only keys of that table are taken, so a name cannot
// reach the [autoexec] section, whose lines DOSBox runs as commands. A value
// is one line of text without brackets or control characters, so that it
// can neither end its line nor open a section of its own.
//
// Own settings go to DOSBox as a second configuration file after the
// common one (DOSBox reads each in turn, and a later value wins), written
// into the folder "dosbox" of the user's private runtime folder and named
// after what it holds, so starts with the same settings share one file.

#include "platform/disc_images.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct DosBoxSetting {
    std::string section;
    std::string key;
    std::string value;

    // "section.key", as the setting is named to the user.
    std::string Name() const { return section + '.' + key; }
    bool operator==(const DosBoxSetting&) const = default;
};

// The section of a key of DOSBox's table (lower case), or nullopt for a
// key it does not know.
std::optional<std::string_view> DosBoxSectionOf(std::string_view key);

// The value DOSBox takes for a setting ("section.key") that no file sets;
// nullopt for a name it does not know.
std::optional<std::string> DosBoxDefault(std::string_view name);

// A setting as the user writes it: "name=value" with the name as above, in
// any letter case. An empty value is allowed (it means "no setting of its
// own" to those who keep settings). The refusal names what is wrong.
struct ParsedDosBoxSetting {
    std::optional<DosBoxSetting> setting;
    std::string refusal;
};
ParsedDosBoxSetting ParseDosBoxSetting(std::string_view text);

// The root's common settings file, written with its defaults on first use.
std::filesystem::path CommonDosBoxSettingsFile();

// The settings that a DOSBox configuration file holds, in its order
// ([autoexec] and comments left out; a later line of the same name
// replaces an earlier one). Empty when it cannot be read.
std::vector<DosBoxSetting> ReadDosBoxSettings(const std::filesystem::path& file);

// A drive of a DOS program's own: a set of disc images that DOSBox mounts
// on that letter, in place of whatever the drives file maps there, so that
// DOSBox's disc-change key swaps them.
struct OwnDiscDrive {
    char letter; // upper case; neither C nor Z
    DiscSet discs;
    bool operator==(const OwnDiscDrive& other) const {
        return letter == other.letter && discs.images == other.discs.images &&
               discs.inDrive == other.discs.inDrive && discs.kind == other.discs.kind;
    }
};

// While an object of this lives, the DOS programs that this thread starts
// get these settings over the common ones, and the drive of their own.
// Objects nest; the innermost counts.
class OwnDosBoxSettings {
  public:
    explicit OwnDosBoxSettings(std::vector<DosBoxSetting> settings,
                               std::optional<OwnDiscDrive> discs = std::nullopt);
    ~OwnDosBoxSettings();
    OwnDosBoxSettings(const OwnDosBoxSettings&) = delete;
    OwnDosBoxSettings& operator=(const OwnDosBoxSettings&) = delete;

    const std::vector<DosBoxSetting>& settings() const { return settings_; }
    const std::optional<OwnDiscDrive>& discs() const { return discs_; }

  private:
    std::vector<DosBoxSetting> settings_;
    std::optional<OwnDiscDrive> discs_;
    const OwnDosBoxSettings* before_;
};

// The drive of its own for the DOS programs this thread starts now, if any.
const OwnDiscDrive* CurrentOwnDiscDrive();

// The configuration file for the own settings in force on this thread:
// neither a file nor a failure when there are none; otherwise the file
// written, or why it could not be (a setting that the rules above refuse
// included).
struct OwnSettingsFile {
    std::optional<std::filesystem::path> file;
    std::string failure;
};
OwnSettingsFile WriteOwnDosBoxSettingsFile();

} // namespace win
