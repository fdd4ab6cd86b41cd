#pragma once
// Setup, recorded: an entry's SETUP file run while the launcher notes what it
// writes on the stand-in's drives, until it and everything it started have
// ended; then the record of its changes, an uninstall log that `remove`
// reads, kept in the folder where it put its files. The launcher remembers
// the record under the entry's name (the root's file `setups`, a line
// "NAME<TAB>FOLDER" each), so that the setup can be undone by that name.

#include "launcher/logic/program_start.h"
#include "launcher/logic/registry_changes.h"
#include "launcher/logic/setup_changes.h"
#include "launcher/logic/setup_record.h"
#include "launcher/logic/setup_run_wait.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct RecordedSetup {
    StartResult start;
    SetupEnd end;
    SetupChanges changes;
    // Wine's registry, for a Windows setup.
    RegistryChanges registry;
    // None when the setup changed nothing, or could not be started.
    std::optional<SetupRecord> record;
};

// A recorded setup between its start and its end: what the drives held
// before it, the copies of what it may change, the program it started. It
// holds only its own data, so its end may be waited for on another thread.
struct StartedSetup {
    std::string name;
    bool inWine = false;
    std::map<std::string, std::string> registryBefore;
    Snapshot before;
    // None when the setup file asks for no start.
    std::unique_ptr<SetupCopies> copies;
    // Ctrl+C stops the setup instead of this process, when asked for.
    std::optional<SetupInterrupts> interrupts;
    StartResult start;
    pid_t program = 0;
};

// Takes the snapshot and starts the setup file as Setup starts it (waiting
// until it first waits for input).
std::unique_ptr<StartedSetup>
StartRecordedSetup(const std::string& name, const std::string& setupFile, bool catchInterrupts);
// Waits until the setup and everything it started have ended, then writes
// the record of its changes and keeps it under the entry's name. Raises a
// win::Failure when the record cannot be written.
RecordedSetup FinishRecordedSetup(StartedSetup& started);

// Both of them at once, with Ctrl+C caught.
RecordedSetup RunRecordedSetup(const std::string& name, const std::string& setupFile);

// The folder of the record kept under a name (letter case aside), the
// latest one; nullopt when there is none.
std::optional<std::string> KeptSetupRecord(const std::string& name);
// Forgets the latest record kept under the name.
void ForgetSetupRecord(const std::string& name);

// Takes a kept record's changes back with `remove --unattended --folder`,
// the program beside this one, and forgets it when that removed everything.
// Returns remove's exit status (1 when there is no record or remove cannot
// run), its messages on err.
int UndoSetup(const std::string& name, std::ostream& out, std::ostream& err);
