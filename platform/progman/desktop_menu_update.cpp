#include "platform/progman/desktop_menu_update.h"

#include "platform/drives.h"
#include "platform/progman/item_icons.h"
#include "platform/progman/item_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <unordered_map>

namespace progman {
namespace {

constexpr int kIconSize = 32;

std::string Png(const QIcon& icon) {
    if (icon.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(kIconSize, kIconSize).toImage().save(&buffer, "PNG");
    return bytes.toStdString();
}

// The PNG of an item's icon. Drawn icons are made once for each kind, and a
// program's own icon once for each version of its file, as one run may ask
// for many thousands.
std::string ItemIconPng(std::string_view targetPath) {
    static std::map<ItemKind, std::string> drawn;
    static std::unordered_map<std::string, std::string> own; // by file, size and time
    const ItemKind kind = KindOfTarget(targetPath);
    if (kind == ItemKind::WindowsProgram) {
        const auto host = win::ToHostPath(targetPath);
        std::error_code error;
        const auto size = host ? std::filesystem::file_size(*host, error) : 0;
        const auto time = host ? std::filesystem::last_write_time(*host, error)
                               : std::filesystem::file_time_type();
        if (host && !error) {
            const std::string version = host->string() + '\n' + std::to_string(size) + '\n' +
                                        std::to_string(time.time_since_epoch().count());
            auto found = own.find(version);
            if (found == own.end())
                found = own.emplace(version, Png(ProgramOwnIcon(*host))).first;
            if (!found->second.empty())
                return found->second;
        }
    }
    std::string& icon = drawn[kind];
    if (icon.empty())
        icon = Png(ItemIcon(kind));
    return icon;
}

} // namespace

win::DesktopMenuResult UpdateDesktopMenu() {
    static const std::string groupIcon = Png(GroupIcon());
    win::DesktopMenuResult result;
    try {
        result = win::ReconcileDesktopMenu({ItemIconPng, groupIcon});
    } catch (const std::exception& failure) {
        result.failures.push_back(failure.what());
    }
    for (const std::string& failure : result.failures)
        std::fprintf(stderr, "desktop menu: %s\n", failure.c_str());
    return result;
}

} // namespace progman
