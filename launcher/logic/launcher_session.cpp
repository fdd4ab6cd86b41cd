#include "launcher/logic/launcher_session.h"

#include "launcher/logic/launcher_files.h"
#include "launcher/logic/launcher_view.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace {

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
    if (const auto backup = KeepDamagedOriginal(path, damagedOriginal_))
        view.ShowMessage(BackupMessage(*backup));
    catalogue.rawdata.saveToFile(path);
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
    for (std::size_t i = n; i-- > 1;) {
        const int position = BarPosition(i, n);
        if (position != shown)
            view.SetBar(shown = position);
    }
    view.SetBar(0);
}
