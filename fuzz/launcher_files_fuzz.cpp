// The launcher's files: any bytes as the catalogue games.ini and as the
// settings file tess.ini, and each line as a record line. A catalogue
// rebuilt, written and read again gives back the same lists.

#include "fuzz/fuzz_root.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/launcher_files.h"
#include "launcher/logic/record_line.h"
#include "platform/files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRoot();
    const std::string_view bytes = AsText(data, size);
    if (!win::WriteWholeFile("C:\\WINDOWS\\games.ini", bytes))
        std::abort();
    Catalogue catalogue;
    LoadCatalogue("C:\\WINDOWS\\games.ini", catalogue.rawdata);
    for (const std::string& line : catalogue.rawdata.lines()) {
        const Record record = splitrecord(line);
        if (record.name.find(kFieldSeparator) != std::string::npos)
            std::abort();
    }
    catalogue.loadlists();
    catalogue.Rebuild();
    Catalogue reread;
    reread.rawdata.setText(catalogue.rawdata.text());
    reread.loadlists();
    if (reread.doslist() != catalogue.doslist() || reread.windata() != catalogue.windata() ||
        reread.templist() != catalogue.templist())
        std::abort();
    if (!win::WriteWholeFile("C:\\WINDOWS\\tess.ini", bytes))
        std::abort();
    LineList ini;
    ReadSettings("C:\\WINDOWS\\tess.ini", ini);
    KeyValue(ini, kRunKey);
    return 0;
}
