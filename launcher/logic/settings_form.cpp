/*
 * Turns an entry's own DOSBox settings into rows for editing, and edited rows back into settings.
 * An empty own value stands for "not set" in both directions, so the fixed rows and the blank ones
 * that the user leaves alone add nothing to the entry when they are read back.
 */
#include "launcher/logic/settings_form.h"

#include <algorithm>
#include <array>

namespace {

// Speed, memory, machine, sound, joystick and full screen.
constexpr std::array<const char*, 6> kFirstSettings = {
    "cpu.cycles",      "dosbox.memsize",        "dosbox.machine",
    "sblaster.sbtype", "joystick.joysticktype", "sdl.fullscreen"};

} // namespace

// The common settings are asked first, then DOSBox's default; a name without either gives an empty
// text.
std::string CommonValueOf(const std::string& name, const DosSettings& common) {
    const auto found = std::ranges::find(common, name, &win::DosBoxSetting::Name);
    if (found != common.end())
        return found->value;
    return win::DosBoxDefault(name).value_or("");
}

std::vector<SettingRow> SettingRowsOf(const DosSettings& own, const DosSettings& common) {
    std::vector<SettingRow> rows;
    const auto ownValue = [&](const std::string& name) {
        const auto found = std::ranges::find(own, name, &win::DosBoxSetting::Name);
        return found == own.end() ? std::string() : found->value;
    };
    for (const char* name : kFirstSettings)
        rows.push_back({name, CommonValueOf(name, common), ownValue(name)});
    // Settings already among the first six are passed over, so none is shown twice. An entry with
    // sdl.fullscreen and one setting outside the six gets 6 + 1 + 3 = 10 rows.
    for (const win::DosBoxSetting& setting : own)
        if (std::ranges::find(kFirstSettings, setting.Name()) == kFirstSettings.end())
            rows.push_back({setting.Name(), CommonValueOf(setting.Name(), common), setting.value});
    rows.resize(rows.size() + kNewSettingRows);
    return rows;
}

ReadRows ReadSettingRows(const std::vector<SettingRow>& rows) {
    ReadRows read;
    for (const SettingRow& row : rows) {
        if (row.own.empty())
            continue;
        // Checked after the own value, so a wholly empty row is skipped and only a value without a
        // name is refused.
        if (row.name.empty()) {
            read.refusal = "The value " + row.own + " has no setting name beside it.";
            return read;
        }
        win::ParsedDosBoxSetting parsed = win::ParseDosBoxSetting(row.name + '=' + row.own);
        if (!parsed.setting) {
            // The settings of earlier rows remain in `read`, so a caller must look at `refusal`
            // before using them.
            read.refusal = "The setting " + row.name + " cannot be saved: " + parsed.refusal + '.';
            return read;
        }
        // A setting named twice keeps its last value, in the place of its first.
        const auto same =
            std::ranges::find(read.settings, parsed.setting->Name(), &win::DosBoxSetting::Name);
        if (same != read.settings.end())
            same->value = parsed.setting->value;
        else
            read.settings.push_back(std::move(*parsed.setting));
    }
    return read;
}
