// The uninstall log as remove reads it: any lines checked, the script built
// from them, and what the installation directory holds besides them counted.
// Nothing is deleted.

#include "fuzz/fuzz_root.h"
#include "platform/failure.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/leftovers.h"
#include "remove/logic/uninstall_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRoot();
    LineList un;
    un.setText(AsText(data, size));
    uninstall::FindLeftovers(un, "C:\\APP");
    try {
        const std::string group = uninstall::GroupFolder(un);
        LineList batfile;
        uninstall::BuildBatchScript(batfile, "C:\\APP", group,
                                    uninstall::InstallDirRemoval::OnlyWhenEmpty);
    } catch (const win::Failure&) {
        // a refused log: the clear message is the outcome
    }
    return 0;
}
