/*
 * Turns DOSBox settings from user text or a configuration file into section, key and value
 * triples, and writes one start's own settings back out as a configuration file. One table of
 * settings decides which names are accepted, both when text comes in and again before a file goes
 * out. The own settings and disc drive reach the code that uses them through a per-thread pointer,
 * which an object sets when it is constructed and puts back when it is destroyed. The two
 * functions at the end that read this pointer must therefore run on the same thread, while that
 * object lives.
 */
#include "platform/dosbox_settings.h"

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/private_folder.h"
#include "platform/root_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace win {
namespace {

// Reading this text back with ReadDosBoxSettings gives the single setting sdl.fullscreen=false,
// since lines starting with # are skipped.
constexpr const char* kDefaultSettings =
    "# DOSBox settings for the DOS programs that the Windows stand-in starts.\n"
    "# Every drive of the stand-in but Z: is mounted by the start itself.\n"
    "[sdl]\n"
    "fullscreen=false\n";

// DOSBox's settings, each with the value DOSBox takes when no file sets
// it, section by section as DOSBox writes them. [autoexec] is not among
// them: its lines are commands.
const std::vector<DosBoxSetting>& KnownSettings() {
    // Built on the first call and constant from then on, so the pointers and string views that the
    // lookups below return into it stay valid. No key stands in two sections, which is what lets a
    // bare key name its section; a key added a second time would be found only in the section
    // listed first.
    static const std::vector<DosBoxSetting> known = {
        {"sdl", "fullscreen", "false"},
        {"sdl", "fulldouble", "false"},
        {"sdl", "fullresolution", "original"},
        {"sdl", "windowresolution", "original"},
        {"sdl", "output", "surface"},
        {"sdl", "autolock", "true"},
        {"sdl", "sensitivity", "100"},
        {"sdl", "waitonerror", "true"},
        {"sdl", "priority", "higher,normal"},
        {"sdl", "mapperfile", "mapper-0.74-3.map"},
        {"sdl", "usescancodes", "true"},
        {"dosbox", "language", ""},
        {"dosbox", "machine", "svga_s3"},
        {"dosbox", "captures", "capture"},
        {"dosbox", "memsize", "16"},
        {"render", "frameskip", "0"},
        {"render", "aspect", "false"},
        {"render", "scaler", "normal2x"},
        {"cpu", "core", "auto"},
        {"cpu", "cputype", "auto"},
        {"cpu", "cycles", "auto"},
        {"cpu", "cycleup", "10"},
        {"cpu", "cycledown", "20"},
        {"mixer", "nosound", "false"},
        {"mixer", "rate", "44100"},
        {"mixer", "blocksize", "1024"},
        {"mixer", "prebuffer", "25"},
        {"midi", "mpu401", "intelligent"},
        {"midi", "mididevice", "default"},
        {"midi", "midiconfig", ""},
        {"sblaster", "sbtype", "sb16"},
        {"sblaster", "sbbase", "220"},
        {"sblaster", "irq", "7"},
        {"sblaster", "dma", "1"},
        {"sblaster", "hdma", "5"},
        {"sblaster", "sbmixer", "true"},
        {"sblaster", "oplmode", "auto"},
        {"sblaster", "oplemu", "default"},
        {"sblaster", "oplrate", "44100"},
        {"gus", "gus", "false"},
        {"gus", "gusrate", "44100"},
        {"gus", "gusbase", "240"},
        {"gus", "gusirq", "5"},
        {"gus", "gusdma", "3"},
        {"gus", "ultradir", "C:\\ULTRASND"},
        {"speaker", "pcspeaker", "true"},
        {"speaker", "pcrate", "44100"},
        {"speaker", "tandy", "auto"},
        {"speaker", "tandyrate", "44100"},
        {"speaker", "disney", "true"},
        {"joystick", "joysticktype", "auto"},
        {"joystick", "timed", "true"},
        {"joystick", "autofire", "false"},
        {"joystick", "swap34", "false"},
        {"joystick", "buttonwrap", "false"},
        {"serial", "serial1", "dummy"},
        {"serial", "serial2", "dummy"},
        {"serial", "serial3", "disabled"},
        {"serial", "serial4", "disabled"},
        {"dos", "xms", "true"},
        {"dos", "ems", "true"},
        {"dos", "umb", "true"},
        {"dos", "keyboardlayout", "auto"},
        {"ipx", "ipx", "false"},
    };
    return known;
}

// Changes only the letters A to Z, whatever the locale, and leaves other bytes as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Strips blanks and tabs at both ends and keeps those inside: for " a b " the first kept position
// is 1 and the last 3, so 3 - 1 + 1 = 3 characters remain. The result is a view into the caller's
// text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The comparison is exact and the table is in lower case, so callers lower the names first.
const DosBoxSetting* Known(std::string_view section, std::string_view key) {
    for (const DosBoxSetting& known : KnownSettings())
        if (known.section == section && known.key == key)
            return &known;
    return nullptr;
}

bool KnowsKey(std::string_view section, std::string_view key) {
    return Known(section, key) != nullptr;
}

// The refusal of a value that could end its line or open a section in a
// configuration file; empty when it can stand there.
std::string ValueRefusal(std::string_view value) {
    for (const char c : value) {
        // Where char is signed, bytes from 128 up would be negative and count as less than 32; the
        // cast lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            return "a value is one line of text, without control characters";
        if (c == '[' || c == ']')
            return "a value cannot hold [ or ], which open a section of DOSBox's settings";
    }
    return {};
}

// The innermost living object on this thread, or null. It does not own the object.
thread_local const OwnDosBoxSettings* own = nullptr;

// The configuration text of settings, grouped by section in their order.
std::string ConfigurationText(const std::vector<DosBoxSetting>& settings) {
    std::string text = "# Settings of one DOS program's own, over the common dosbox.conf.\n";
    // Sections are listed in order of first appearance, so each header is written once even when
    // its settings are scattered: cpu.cycles, sdl.output, cpu.core gives [cpu] with cycles and
    // core, then [sdl] with output.
    std::vector<std::string_view> sections;
    for (const DosBoxSetting& setting : settings)
        if (std::ranges::find(sections, setting.section) == sections.end())
            sections.push_back(setting.section);
    for (const std::string_view section : sections) {
        text += '[' + std::string(section) + "]\n";
        for (const DosBoxSetting& setting : settings)
            if (setting.section == section)
                text += setting.key + '=' + setting.value + '\n';
    }
    return text;
}

// A name for a file after its text: the same text gives the same name.
std::string NameAfter(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : text) {
        // The cast keeps a byte of 128 or more from being sign-extended and flipping the upper
        // bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[40];
    // The hash is padded to 16 digits, so the name is always 7 + 16 + 5 = 28 characters and fits
    // the buffer with its terminator.
    std::snprintf(name, sizeof name, "dosbox-%016llx.conf", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

std::optional<std::string_view> DosBoxSectionOf(std::string_view key) {
    for (const DosBoxSetting& known : KnownSettings())
        if (known.key == key)
            return known.section;
    return std::nullopt;
}

// Needs the full name in lower case: "cpu.cycles" splits at the dot and gives "auto", while a bare
// "cycles" gives nullopt, as no section is searched for here.
std::optional<std::string> DosBoxDefault(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const DosBoxSetting* known = Known(name.substr(0, dot), name.substr(dot + 1));
    return known ? std::optional<std::string>(known->value) : std::nullopt;
}

// Splits at the first equals sign, so a value may hold more of them. "MemSize = 32" becomes the
// key memsize, found in section dosbox, with the value 32. Only the name is lowered; the value
// keeps its case.
ParsedDosBoxSetting ParseDosBoxSetting(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {std::nullopt, "a setting is written NAME=VALUE"};
    const std::string name = Lower(Trimmed(text.substr(0, equals)));
    const std::string_view value = Trimmed(text.substr(equals + 1));
    const std::size_t dot = name.find('.');
    DosBoxSetting setting;
    if (dot == std::string::npos) {
        const auto section = DosBoxSectionOf(name);
        if (!section)
            return {std::nullopt, "DOSBox has no setting named \"" + name + "\""};
        setting.section = std::string(*section);
        setting.key = name;
    } else {
        setting.section = name.substr(0, dot);
        setting.key = name.substr(dot + 1);
        if (!KnowsKey(setting.section, setting.key))
            return {std::nullopt, "DOSBox has no setting named \"" + name + "\""};
    }
    if (std::string refusal = ValueRefusal(value); !refusal.empty())
        return {std::nullopt, "the value of " + setting.Name() + ": " + refusal};
    setting.value = std::string(value);
    return {std::move(setting), {}};
}

fs::path CommonDosBoxSettingsFile() {
    const fs::path file = RootDirectory() / "dosbox" / "dosbox.conf";
    WriteDefaultFile(file, kDefaultSettings);
    return file;
}

std::vector<DosBoxSetting> ReadDosBoxSettings(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<DosBoxSetting> settings;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        // The carriage return of a CRLF line goes first, since Trimmed removes only blanks and
        // tabs. The view points into the line buffer, which the next read overwrites, so whatever
        // is kept is copied into strings.
        const std::string_view text = Trimmed(
            std::string_view(line).substr(0, line.ends_with('\r') ? line.size() - 1 : line.size()));
        if (text.empty() || text.front() == '#')
            continue;
        if (text.front() == '[') {
            // If the closing bracket is missing, the count becomes huge and substr takes the rest
            // of the line as the section name.
            section = Lower(text.substr(1, text.find(']') - 1));
            continue;
        }
        const std::size_t equals = text.find('=');
        // Lines before the first header have an empty section and those under [autoexec] one that
        // the table lacks, so both are dropped here, even when they hold an equals sign.
        if (equals == std::string_view::npos ||
            !KnowsKey(section, Lower(Trimmed(text.substr(0, equals)))))
            continue;
        DosBoxSetting setting{section, Lower(Trimmed(text.substr(0, equals))),
                              std::string(Trimmed(text.substr(equals + 1)))};
        // The later line also takes the later place: cycles=auto, core=normal, cycles=5000 leaves
        // core, then cycles.
        std::erase_if(settings, [&](const DosBoxSetting& earlier) {
            return earlier.section == setting.section && earlier.key == setting.key;
        });
        settings.push_back(std::move(setting));
    }
    return settings;
}

// The previous pointer is saved in the initializer list, before the body overwrites it. Objects
// must be destroyed on the thread that made them, in reverse order, or the pointer is put back
// wrongly.
OwnDosBoxSettings::OwnDosBoxSettings(std::vector<DosBoxSetting> settings,
                                     std::optional<OwnDiscDrive> discs)
    : settings_(std::move(settings)), discs_(std::move(discs)), before_(own) {
    own = this;
}

OwnDosBoxSettings::~OwnDosBoxSettings() {
    own = before_;
}

// Looks only at the innermost object: one without a drive hides the drive of an outer one. The
// pointer leads into that object and is valid only while it lives.
const OwnDiscDrive* CurrentOwnDiscDrive() {
    return own && own->discs() ? &*own->discs() : nullptr;
}

OwnSettingsFile WriteOwnDosBoxSettingsFile() {
    // Nested settings are not merged, so an innermost object with no settings means no file, even
    // if an outer one has some.
    if (!own || own->settings().empty())
        return {};
    const std::vector<DosBoxSetting>& settings = own->settings();
    for (const DosBoxSetting& setting : settings) {
        // The constructor takes settings unchecked, so names and values are tested here, all of
        // them before anything is written.
        std::string refusal = !KnowsKey(setting.section, setting.key)
                                  ? "DOSBox has no setting named \"" + setting.Name() + "\""
                                  : ValueRefusal(setting.value);
        if (!refusal.empty())
            return {std::nullopt, "its own DOSBox settings cannot be used: " + refusal};
    }
    const fs::path folder = RuntimeFolder() / "dosbox";
    const PrivateFolder opened = OpenPrivateFolder(folder);
    if (!opened.fd)
        return {std::nullopt, "its own DOSBox settings cannot be written: " + opened.reason};
    const std::string text = ConfigurationText(settings);
    // The name comes from the complete text, header comment included, so a change to any setting
    // leads to a different name instead of changing a file another start may be using.
    const fs::path file = folder / NameAfter(text);
    const bool written =
        ReplaceHostFile(file, [&](const BytePieces& write) { return write(text); });
    if (!written)
        return {std::nullopt, "its own DOSBox settings cannot be written to " + file.string()};
    return {file, {}};
}

} // namespace win
