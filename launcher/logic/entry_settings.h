#pragma once
// Each DOS entry's own DOSBox settings, laid over the root's common
// dosbox.conf when the entry starts. They are kept beside the catalogue, in
// the Windows directory's dosset.ini, never in games.ini.
//
// An entry is known by its name as games.ini holds it (the Windows marker
// included, the first letter as a rebuild writes it) and its RUN file;
// entries alike in both share their settings. The file is a line list of
// groups:
//
//   [program]
//   Doom
//   C:\GAMES\DOOM\DOOM.EXE
//   dosbox.memsize=8
//   cpu.cycles=max
//   D:image=/home/me/discs/doom1.iso
//   D:image*=/home/me/discs/doom2.iso
//   (an empty line)
//
// The image lines are the entry's own disc set, a drive that DOSBox mounts
// for it alone, written as the drives file writes an image drive ("*" marks
// the disc in the drive at start when it is not the first). A setting line
// that DOSBox's table does not know, or an image line of another letter or
// kind than the first, is left out when the file is read.

#include "launcher/logic/record_line.h"
#include "platform/dosbox_settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Catalogue;

using DosSettings = std::vector<win::DosBoxSetting>;

// An image line: "X:image=path", or "X:image*=path" for the disc in the
// drive at start; the letter in either case (given back in upper case).
struct ImageLine {
    char letter;
    bool inDrive;
    std::string path;
};
std::optional<ImageLine> ParseImageLine(std::string_view line);

// The Windows directory's "\dosset.ini".
std::string EntrySettingsPath(const std::string& windowsDirectory);

// The key of an entry, from its record line or from its kind, its name as
// the window shows it (without the marker) and its RUN file.
std::string EntryKeyOfRecord(std::string_view recordLine);
std::string EntryKeyOf(EntryKind kind, std::string_view shownName, std::string_view run);

class EntrySettings {
  public:
    // Replaces the settings by the file's; none when it does not exist.
    // "Cannot open file %s" when it exists but cannot be read.
    void Load(const std::string& path);
    // Writes every entry's settings, replacing the file whole ("Cannot
    // create file %s").
    void Save(const std::string& path) const;

    // An entry's settings; empty when it has none.
    const DosSettings& Of(const std::string& key) const;
    // Sets an entry's settings in their order; settings with an empty value
    // are left out, and an entry left without any is forgotten.
    void Set(const std::string& key, DosSettings settings);
    // Changes one setting of an entry (an empty value removes it), keeping
    // the place of one it had already.
    void Change(const std::string& key, const win::DosBoxSetting& setting);
    // An entry's own disc set; none when it has none.
    const win::OwnDiscDrive* DiscsOf(const std::string& key) const;
    void SetDiscs(const std::string& key, std::optional<win::OwnDiscDrive> discs);

    // An entry changed its name or RUN file: its settings go with it, and
    // stay with the old key too while another entry may hold it.
    void Follow(const std::string& from, const std::string& to);
    // Forgets the settings of every entry that the catalogue no longer
    // holds; whether any went. One pass over the catalogue.
    bool KeepOnlyThoseOf(const Catalogue& catalogue);

    std::size_t size() const { return byEntry_.size(); }
    bool operator==(const EntrySettings&) const = default;

  private:
    // Looked up by key at every start and Edit; sorted only when written.
    std::unordered_map<std::string, DosSettings> byEntry_;
    std::unordered_map<std::string, win::OwnDiscDrive> discsByEntry_;
};
