#pragma once
// The rows of the window that shows a DOS entry's own DOSBox settings: each
// setting by name, with the value every DOS program gets (the root's
// dosbox.conf, else DOSBox's own default) beside the entry's own, which the
// user edits. The settings users change most come first, whether set or
// not; then the entry's other settings; then empty rows for new ones.

#include "launcher/logic/entry_settings.h"

#include <optional>
#include <string>
#include <vector>

struct SettingRow {
    std::string name;   // "section.key"; empty in a row for a new setting
    std::string common; // what the entry gets without a value of its own
    std::string own;
};

// Empty rows at the end for settings that the entry does not have yet.
constexpr std::size_t kNewSettingRows = 3;

std::vector<SettingRow> SettingRowsOf(const DosSettings& own, const DosSettings& common);

// The value a DOS program gets for a setting without one of its own.
std::string CommonValueOf(const std::string& name, const DosSettings& common);

// The settings that edited rows give, in their order (rows without an own
// value give none), or the refusal of the first row that DOSBox cannot take.
struct ReadRows {
    DosSettings settings;
    std::optional<std::string> refusal;
};
ReadRows ReadSettingRows(const std::vector<SettingRow>& rows);
