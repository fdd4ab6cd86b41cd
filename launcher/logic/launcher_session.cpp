/*
 * Carries the launcher's state from start to exit: Startup loads the catalogue, the entries' own
 * settings and the launcher's settings, and the later methods write them back. Startup has to run
 * first, because the saving methods build their paths from the directory it stores. entrySettings_
 * is the working copy, while savedSettings_ follows what dosset.ini holds. unsavedKeys_ marks
 * entries whose new key games.ini may not hold yet.
 */
#include "launcher/logic/launcher_session.h"

#include "launcher/logic/launcher_files.h"
#include "launcher/logic/launcher_view.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace {

// Widened before multiplying, so that a large i does not overflow a 32-bit size. n must not be
// zero; i = 3 of n = 8 gives 37.
int BarPosition(std::size_t i, std::size_t n) {
    return static_cast<int>(static_cast<unsigned long long>(i) * 100 / n);
}

} // namespace

void LauncherSession::Startup(LauncherView& view) {
    windowsDirectory_ = win::RequireWindowsDirectory(144);
    view.ShowShut();
    current.ClearDetails();
    view.ShowCurrent();
    changed = false;
    view.ShowHelpPage();

    const std::string cataloguePath = CataloguePath(windowsDirectory_);
    std::optional<CatalogueDamage> damage = LoadCatalogue(cataloguePath, catalogue.rawdata);
    catalogue.loadlists();
    current.ListsLoaded(catalogue);
    view.ShowLists();
    view.RepaintNow();
    if (damage) {
        damagedOriginal_ = std::move(damage->original);
        view.ShowMessage(DamageMessage(cataloguePath, damage->line));
    }
    fillbar(view);

    // A failure here does not end the start: settingsUnread_ keeps the message, and while it is
    // set dosset.ini is not written, so the unread file is not replaced.
    try {
        savedSettings_.Load(EntrySettingsPath(windowsDirectory_));
        entrySettings_ = savedSettings_;
    } catch (const win::Failure& failure) {
        settingsUnread_ = failure.what();
        view.ShowMessage(*settingsUnread_ + ": the DOS programs start with the common settings, "
                                            "and their own are not changed.");
    }

    const std::string settingsPath = SettingsPath(windowsDirectory_);
    LauncherSettings settings;
    try {
        settings = ReadSettings(settingsPath, ini);
    } catch (const win::Failure& failure) {
        // The installer writes the settings file: without it the launcher
        // was never installed here, and the user learns how to.
        if (win::FileExists(settingsPath))
            throw;
        throw win::Failure(NotInstalledMessage(failure.what(), win::RootDirectory()));
    }
    if (settings.runClose)
        view.SetRunClose(true);
    installDirectory_ = settings.installDirectory;
}

void LauncherSession::saveonexit(LauncherView& view) {
    view.ShowHelpPage();
    // Answering no leaves games.ini alone, yet tess.ini is still written below. A save that throws
    // skips that write and leaves changed set.
    if (changed && view.AskYesNo("Save Changes?")) {
        savecatalogue(view);
        view.RepaintNow();
        emptybar(view);
    }
    WriteSettings(SettingsPath(windowsDirectory_), ini, view.RunClose());
    changed = false;
}

void LauncherSession::savecatalogue(LauncherView& view) {
    const std::string path = CataloguePath(windowsDirectory_);
    // The backup comes first: when it cannot be made, the exception leaves the damaged file not
    // yet overwritten.
    if (const auto backup = KeepDamagedOriginal(path, damagedOriginal_))
        view.ShowMessage(BackupMessage(*backup));
    catalogue.rawdata.saveToFile(path);
    SaveSettingsWithCatalogue();
}

void LauncherSession::SaveSettingsWithCatalogue() {
    // Cleared even when the settings are unread, since the catalogue just written holds these
    // entries.
    unsavedKeys_.clear();
    if (settingsUnread_)
        return;
    entrySettings_.KeepOnlyThoseOf(catalogue);
    if (entrySettings_ == savedSettings_)
        return;
    entrySettings_.Save(EntrySettingsPath(windowsDirectory_));
    // Reached only after a successful write; after a failed one the copies still differ, so the
    // next save tries again.
    savedSettings_ = entrySettings_;
}

void LauncherSession::SaveEntrySettings(const std::string& key, DosSettings settings) {
    if (settingsUnread_)
        throw win::Failure(*settingsUnread_);
    // Written from savedSettings_, so that other entries' pending changes stay out of the file. An
    // unsaved key changes in memory only, until the catalogue is saved.
    if (!unsavedKeys_.contains(key)) {
        // A copy, because Of returns a reference and the Set below changes what is stored.
        const DosSettings before = savedSettings_.Of(key);
        savedSettings_.Set(key, settings);
        try {
            savedSettings_.Save(EntrySettingsPath(windowsDirectory_));
        } catch (const win::Failure&) {
            savedSettings_.Set(key, before);
            throw;
        }
    }
    entrySettings_.Set(key, std::move(settings));
}

std::optional<std::string> LauncherSession::CurrentDosKey() const {
    const std::optional<std::size_t> item = current.Item();
    if (current.Kind() != EntryKind::Dos || !item ||
        *item >= catalogue.records(EntryKind::Dos).size())
        return std::nullopt;
    return EntryKeyOfRecord(catalogue.records(EntryKind::Dos)[*item]);
}

void LauncherSession::EntryAdded(std::string_view record) {
    unsavedKeys_.insert(EntryKeyOfRecord(record));
}

void LauncherSession::EntryEdited(std::string_view before, std::string_view after) {
    const std::string from = EntryKeyOfRecord(before);
    const std::string to = EntryKeyOfRecord(after);
    if (from == to)
        return;
    // Only the working copy follows the edit; savedSettings_ keeps the old key, which still
    // matches games.ini if the user declines to save.
    unsavedKeys_.insert(to);
    // Only DOS programs start in DOSBox.
    if (!IsWindowsName(SplitRecordFields(after).name))
        entrySettings_.Follow(from, to);
}

// Only the positions that differ from the one before are handed on: the
// bar shows the same steps, and a catalogue of many lines costs one
// division a line instead of one repaint a line.
void LauncherSession::fillbar(LauncherView& view) const {
    const std::size_t n = catalogue.rawdata.count();
    int shown = -1;
    for (std::size_t i = 1; i < n; ++i) {
        const int position = BarPosition(i, n);
        if (position != shown)
            view.SetBar(shown = position);
    }
    view.SetBar(100);
}

void LauncherSession::emptybar(LauncherView& view) const {
    const std::size_t n = catalogue.rawdata.count();
    int shown = -1;
    // Runs from n - 1 down to 1, and not at all for an empty catalogue; n = 3 shows 66, 33, then
    // the final 0.
    for (std::size_t i = n; i-- > 1;) {
        const int position = BarPosition(i, n);
        if (position != shown)
            view.SetBar(shown = position);
    }
    view.SetBar(0);
}
