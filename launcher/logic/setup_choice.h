#pragma once
// The window's side of a recorded Setup: the entry's setup started with the
// entry's DOS settings, what the summary window offers when it has ended
// (Keep or Undo, and the programs to pick the RUN file from), and what each
// answer does. One setup is recorded at a time; while it runs, a second
// Setup or a Run is refused.

#include "launcher/logic/launcher_session.h"
#include "launcher/logic/recorded_setup.h"
#include "platform/dosbox_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The status bar's text while the setup of an entry is recorded.
std::string RecordingStatusText(const std::string& entryName);
// What the launcher says to a Setup or Run while a setup is recorded.
std::string RecordingRefusalText(const std::string& entryName);

// Starts the entry's setup recorded, a DOS program with these DOSBox
// settings and disc set, as Setup starts it.
std::unique_ptr<StartedSetup> StartEntrySetup(const std::string& entryName,
                                              const std::string& setupFile,
                                              const std::vector<win::DosBoxSetting>& dosSettings,
                                              const win::OwnDiscDrive* discs);

// A recorded setup being waited for. Finish runs on the thread that waits
// and touches nothing but this.
struct SetupInProgress {
    std::unique_ptr<StartedSetup> started;
    // The entry's RUN text when the setup started.
    std::string runFile;
    RecordedSetup recorded;
    // Why the record could not be written; empty when it was.
    std::string failure;
    void Finish();
};

enum class SetupAnswer { Keep, Undo };

// What the summary window shows and offers for a recorded setup.
struct SetupOffer {
    std::string entryName;
    // "The setup of NAME ended." or "The setup of NAME failed (HOW)."
    std::string heading;
    std::vector<std::string> summary;
    // Undo for a setup that failed, Keep otherwise.
    SetupAnswer defaultAnswer = SetupAnswer::Keep;
    // The programs the setup made, to pick the RUN file from: only when the
    // entry's RUN file does not exist yet.
    std::vector<std::string> runCandidates;
};

// The offer for a setup that left a record; none when it changed nothing.
std::optional<SetupOffer> OfferOf(const SetupInProgress& ended);

// Undo: the record taken back at once. Empty when that succeeded, else
// what went wrong (Windows-1252 text).
std::string UndoRecordedSetup(const std::string& entryName);

// Keep with a program picked: the current entry's RUN text becomes it, as an
// Edit saved would make it (the catalogue is then changed, the main
// window's boxes emptied as after an Edit's Save). Empty when done;
// else why not (the current entry is no longer the one that was set up),
// nothing changed.
std::string PickRunFile(LauncherSession& session, const std::string& entryName,
                        const std::string& program);
