/*
 * A Windows path is first mapped to a host path, then the file there is classified by its program
 * kind; a path with no mapping counts as missing.
 */
#include "platform/progman/item_kind.h"

#include "platform/drives.h"
#include "platform/program_kind.h"

namespace progman {

ItemKind KindOfTarget(std::string_view windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    return host ? KindOfHostFile(*host) : ItemKind::MissingFile;
}

ItemKind KindOfHostFile(const std::filesystem::path& hostPath) {
    std::error_code error;
    // Folders and failed lookups count as missing too, so OtherFile always means a regular file
    // was found.
    if (!std::filesystem::is_regular_file(hostPath, error))
        return ItemKind::MissingFile;
    switch (win::GetProgramKind(hostPath)) {
    case win::ProgramKind::Host:
        return ItemKind::HostProgram;
    case win::ProgramKind::Batch:
        return ItemKind::BatchFile;
    case win::ProgramKind::Dos:
        return ItemKind::DosProgram;
    case win::ProgramKind::Windows:
        return ItemKind::WindowsProgram;
    case win::ProgramKind::Unknown:
        break;
    }
    return ItemKind::OtherFile;
}

} // namespace progman
