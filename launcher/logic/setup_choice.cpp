/*
 * Supplies the texts, the offer and the answers around one recorded setup. StartEntrySetup
 * launches it, SetupInProgress::Finish collects its result, and OfferOf, which needs that result,
 * turns it into what the window shows. UndoRecordedSetup and PickRunFile carry out the answers and
 * report trouble as a returned text, empty on success.
 */
#include "launcher/logic/setup_choice.h"

#include "common/text_order.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/program_start.h"
#include "platform/ansi.h"
#include "platform/failure.h"

#include <sstream>

std::string RecordingStatusText(const std::string& entryName) {
    return "Recording the setup of " + entryName + "...";
}

std::string RecordingRefusalText(const std::string& entryName) {
    return "The setup of " + entryName +
           " is being recorded. Wait until it and the programs it started have ended.";
}

std::unique_ptr<StartedSetup> StartEntrySetup(const std::string& entryName,
                                              const std::string& setupFile,
                                              const std::vector<win::DosBoxSetting>& dosSettings,
                                              const win::OwnDiscDrive* discs) {
    // Lives until the function returns, so it is in place throughout the start below. A null
    // `discs` becomes nullopt.
    const win::OwnDosBoxSettings own(dosSettings, discs ? std::optional<win::OwnDiscDrive>(*discs)
                                                        : std::nullopt);
    return StartRecordedSetup(entryName, setupFile, false);
}

void SetupInProgress::Finish() {
    // The waiting thread passes a win::Failure on as text instead of letting it escape; `recorded`
    // then keeps the value it had before the call.
    try {
        recorded = FinishRecordedSetup(*started);
    } catch (const win::Failure& cannot) {
        failure = cannot.what();
    }
}

std::optional<SetupOffer> OfferOf(const SetupInProgress& ended) {
    const std::string& entryName = ended.started->name;
    const RecordedSetup& recorded = ended.recorded;
    if (!recorded.record)
        return std::nullopt;
    SetupOffer offer;
    offer.entryName = entryName;
    // A setup that never started counts as failed too. With `how` as "exit status 2" the heading
    // ends in "failed (exit status 2).", and Undo becomes the default answer.
    const bool failed = !recorded.start || recorded.end.failed;
    const std::string how =
        recorded.start ? recorded.end.how : "it could not be started: " + recorded.start.failure;
    offer.heading = failed ? "The setup of " + entryName + " failed (" + how + ")."
                           : "The setup of " + entryName + " ended.";
    offer.summary = SetupSummary(recorded.changes, *recorded.record);
    offer.defaultAnswer = failed ? SetupAnswer::Undo : SetupAnswer::Keep;
    if (ProgramKindText(ended.runFile) == "missing")
        offer.runCandidates = recorded.record->programs;
    return offer;
}

std::string UndoRecordedSetup(const std::string& entryName) {
    std::ostringstream out;
    std::ostringstream err;
    if (UndoSetup(entryName, out, err) == 0)
        return {};
    return win::Utf8ToAnsi(err.str());
}

std::string PickRunFile(LauncherSession& session, const std::string& entryName,
                        const std::string& program) {
    std::optional<EditorFields> fields = EditOpening(session.current);
    // The selection may have moved to another entry meanwhile; without the name check that entry
    // would get this program as its RUN text.
    if (!fields || CompareText(session.current.Shown().name, entryName) != 0)
        return "Select " + entryName + " and edit it to make " + program + " its RUN file.";
    fields->run = program;
    FinishEdit(session, {fields, true});
    return {};
}
