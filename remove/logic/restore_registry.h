#pragma once
// Taking back what a recorded Windows setup changed in Wine's registry: the
// record's unin.bak\registry.ini names each key the setup added, changed or
// deleted in a registry file of the prefix; unin.bak holds, under each
// registry file's name, the earlier sections of the keys that were there
// before. Once Wine's server for the prefix has ended (so the files are
// written and no server writes them over), the added keys are taken out of
// the files and the others put back as they were, key by key; every other
// key stays as it is now.

#include <string_view>

namespace uninstall {

// Does that for the installation directory's record, then deletes the
// record's registry files; nothing when it has none. Raises a failure when
// a registry file cannot be written (the record then stays).
void RestoreRegistry(std::string_view installDir);

} // namespace uninstall
