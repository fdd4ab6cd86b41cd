/*
 * Keeps DOSBox settings and a disc set for catalogue entries and stores them in a text file of
 * groups. Both maps share one key, which AppendKey builds from name and RUN file for records,
 * shown names and file groups alike. Load and Save turn groups into map entries and back; Set and
 * SetDiscs erase a key that is left with nothing. Since the key depends on name and RUN file, an
 * edited entry keeps its settings only if Follow runs before KeepOnlyThoseOf drops the old key.
 */
#include "launcher/logic/entry_settings.h"

#include "common/line_list.h"
#include "launcher/logic/catalogue.h"
#include "platform/drives_file.h"
#include "platform/files.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr std::string_view kGroupMarker = "[program]";

// Only the first letter is raised: "chess" with "C.EXE" gives "Chess", a line break and "C.EXE".
// The key is cleared first, so a caller can reuse one string.
void AppendKey(std::string& key, std::string_view storedName, std::string_view run) {
    key.clear();
    key += storedName;
    if (StartsLowerCase(key))
        key[0] = static_cast<char>(key[0] - 'a' + 'A');
    // No name or RUN file holds a line break, so the pair is unambiguous.
    key += '\n';
    key += run;
}

// Adds an image line to the disc set read so far, unless it is of another
// letter or kind, or no absolute path of an image.
void AddImage(std::optional<win::OwnDiscDrive>& discs, const ImageLine& image) {
    const auto kind = win::DiscKindOfName(image.path);
    if (!kind || !std::filesystem::path(image.path).is_absolute())
        return;
    if (!discs)
        discs = win::OwnDiscDrive{image.letter, {{}, 0, *kind}};
    if (discs->letter != image.letter || discs->discs.kind != *kind)
        return;
    // Taken before the image is added, the count is its index: a mark on the second image gives 1.
    // The last marked one wins, and with none it stays 0.
    if (image.inDrive)
        discs->discs.inDrive = discs->discs.images.size();
    discs->discs.images.emplace_back(image.path);
}

} // namespace

std::optional<ImageLine> ParseImageLine(std::string_view line) {
    if (line.size() < 3 || line[1] != ':')
        return std::nullopt;
    // Clearing bit 0x20 turns a lower-case letter into its capital: 'd' (0x64) becomes 'D' (0x44).
    const char letter = static_cast<char>(line[0] & ~0x20);
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    // "d:image*=/a.iso" gives letter D, the in-drive mark and the path "/a.iso", cut after 1 + 8
    // characters.
    for (const auto& [form, inDrive] : {std::pair{std::string_view(":image="), false},
                                        std::pair{std::string_view(":image*="), true}})
        if (line.substr(1).starts_with(form))
            return ImageLine{letter, inDrive, std::string(line.substr(1 + form.size()))};
    return std::nullopt;
}

std::string EntrySettingsPath(const std::string& windowsDirectory) {
    return windowsDirectory + "\\dosset.ini";
}

std::string EntryKeyOfRecord(std::string_view recordLine) {
    const RecordFields fields = SplitRecordFields(recordLine);
    std::string key;
    AppendKey(key, fields.name, fields.run);
    return key;
}

std::string EntryKeyOf(EntryKind kind, std::string_view shownName, std::string_view run) {
    std::string name(shownName);
    // The shown name must come without the marker; adding it here gives a Windows entry the same
    // key as EntryKeyOfRecord gives its record.
    if (kind == EntryKind::Win)
        name += kWindowsMarker;
    std::string key;
    AppendKey(key, name, run);
    return key;
}

void EntrySettings::Load(const std::string& path) {
    byEntry_.clear();
    // Only a name with nothing there holds no settings; anything else that
    // cannot be read as the file is a failure.
    if (win::GetFileAttributesA(path) == win::INVALID_FILE_ATTRIBUTES)
        return;
    LineList lines;
    lines.loadFromFile(path);
    const std::vector<std::string>& text = lines.lines();
    for (std::size_t at = 0; at < text.size();) {
        // A group needs a name line and a RUN line after its marker. Both are read by position, so
        // an empty RUN line does not end the group.
        if (text[at] != kGroupMarker || at + 2 >= text.size()) {
            ++at;
            continue;
        }
        std::string key;
        AppendKey(key, text[at + 1], text[at + 2]);
        DosSettings settings;
        std::optional<win::OwnDiscDrive> discs;
        // Stops on the blank line or next marker without passing it, so the outer loop also finds
        // a group that follows with no blank line between. A line that is neither image nor
        // setting is dropped, and the next Save does not write it.
        for (at += 3; at < text.size() && !text[at].empty() && text[at] != kGroupMarker; ++at) {
            if (const auto image = ParseImageLine(text[at]))
                AddImage(discs, *image);
            else if (auto parsed = win::ParseDosBoxSetting(text[at]); parsed.setting)
                settings.push_back(std::move(*parsed.setting));
        }
        // A second group with the same key replaces the first.
        Set(key, std::move(settings));
        SetDiscs(key, std::move(discs));
    }
}

void EntrySettings::Save(const std::string& path) const {
    // In the order of the keys, byte by byte, so that the same settings
    // always give the same file.
    std::vector<const std::string*> keys;
    keys.reserve(byEntry_.size() + discsByEntry_.size());
    for (const auto& entry : byEntry_)
        keys.push_back(&entry.first);
    // A key may be in either map or both; one in both is listed once.
    for (const auto& entry : discsByEntry_)
        if (!byEntry_.contains(entry.first))
            keys.push_back(&entry.first);
    std::ranges::sort(keys, {}, [](const std::string* key) -> const std::string& { return *key; });
    std::vector<std::string> text;
    for (const std::string* key : keys) {
        const std::size_t lineBreak = key->find('\n');
        text.emplace_back(kGroupMarker);
        text.push_back(key->substr(0, lineBreak));
        text.push_back(key->substr(lineBreak + 1));
        for (const win::DosBoxSetting& setting : Of(*key))
            text.push_back(setting.Name() + '=' + setting.value);
        if (const auto discs = discsByEntry_.find(*key); discs != discsByEntry_.end())
            if (const auto lines = win::ImageDriveLines(discs->second.letter, discs->second.discs))
                for (std::string& line : SplitLines(*lines))
                    text.push_back(std::move(line));
        // The blank line is where Load ends the group.
        text.emplace_back();
    }
    LineList(std::move(text)).saveToFile(path);
}

const DosSettings& EntrySettings::Of(const std::string& key) const {
    static const DosSettings none;
    const auto found = byEntry_.find(key);
    return found == byEntry_.end() ? none : found->second;
}

const win::OwnDiscDrive* EntrySettings::DiscsOf(const std::string& key) const {
    const auto found = discsByEntry_.find(key);
    return found == discsByEntry_.end() ? nullptr : &found->second;
}

void EntrySettings::SetDiscs(const std::string& key, std::optional<win::OwnDiscDrive> discs) {
    if (discs && !discs->discs.images.empty())
        discsByEntry_[key] = std::move(*discs);
    else
        discsByEntry_.erase(key);
}

void EntrySettings::Set(const std::string& key, DosSettings settings) {
    std::erase_if(settings,
                  [](const win::DosBoxSetting& setting) { return setting.value.empty(); });
    if (settings.empty())
        byEntry_.erase(key);
    else
        byEntry_[key] = std::move(settings);
}

void EntrySettings::Change(const std::string& key, const win::DosBoxSetting& setting) {
    // Works on a copy, which Set then stores. An empty value removes the setting, since Set erases
    // it.
    DosSettings settings = Of(key);
    const auto same = std::ranges::find_if(settings, [&](const win::DosBoxSetting& own) {
        return own.section == setting.section && own.key == setting.key;
    });
    if (same != settings.end())
        same->value = setting.value;
    else
        settings.push_back(setting);
    Set(key, std::move(settings));
}

void EntrySettings::Follow(const std::string& from, const std::string& to) {
    if (from == to)
        return;
    // Copied, not moved: the old key stays until KeepOnlyThoseOf finds no record for it, so
    // another entry with the same name and RUN file keeps its settings.
    const auto found = byEntry_.find(from);
    if (found != byEntry_.end())
        byEntry_[to] = found->second;
    const auto discs = discsByEntry_.find(from);
    if (discs != discsByEntry_.end())
        discsByEntry_[to] = discs->second;
}

bool EntrySettings::KeepOnlyThoseOf(const Catalogue& catalogue) {
    if (byEntry_.empty() && discsByEntry_.empty())
        return false;
    std::unordered_set<std::string_view> held;
    std::string key;
    for (const EntryKind kind : {EntryKind::Dos, EntryKind::Win})
        for (const std::string_view record : catalogue.records(kind)) {
            const RecordFields fields = SplitRecordFields(record);
            AppendKey(key, fields.name, fields.run);
            // The view must be of the map's own key, because the local key is overwritten by the
            // next record.
            if (const auto found = byEntry_.find(key); found != byEntry_.end())
                held.insert(found->first);
            if (const auto found = discsByEntry_.find(key); found != discsByEntry_.end())
                held.insert(found->first);
        }
    const auto gone = [&](const auto& entry) { return !held.contains(entry.first); };
    const std::size_t settingsGone = std::erase_if(byEntry_, gone);
    // Both maps are pruned whatever the first one lost; true means that something went from
    // either.
    return settingsGone + std::erase_if(discsByEntry_, gone) > 0;
}
