#include "platform/progman/desktop_menu_update.h"

#include "platform/drives.h"
#include "platform/progman/file_facts.h"
#include "platform/progman/item_icons.h"
#include "platform/progman/item_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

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
// program's kind and own icon are read once for each program file while it
// stays as it was, as one run may ask for many thousands of items that start
// the same few programs.
std::string ItemIconPng(std::string_view targetPath) {
    static std::map<ItemKind, std::string> drawn;
    static FileFactsCache<std::string> programs; // by the program's host path
    const auto drawnPng = [](ItemKind kind) {
        std::string& icon = drawn[kind];
        if (icon.empty())
            icon = Png(ItemIcon(kind));
        return icon;
    };
    const auto host = win::ToHostPath(targetPath);
    if (!host)
        return drawnPng(ItemKind::MissingFile);
    return programs.Get(*host, [&](const std::filesystem::path& program) {
        const ItemKind kind = KindOfHostFile(program);
        if (kind == ItemKind::WindowsProgram)
            if (std::string own = Png(ProgramOwnIcon(program)); !own.empty())
                return own;
        return drawnPng(kind);
    });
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

win::DesktopMenuResult UpdateDesktopMenuWithoutWindow(const char* programName) {
    if (QGuiApplication::instance())
        return UpdateDesktopMenu();
    // The platform is chosen by argument, not by QT_QPA_PLATFORM: Program
    // Manager, started later by the same command, must still find the
    // user's display.
    std::string name = programName;
    std::string option = "-platform";
    std::string platform = "offscreen";
    char* arguments[] = {name.data(), option.data(), platform.data(), nullptr};
    int count = 3;
    // Qt's notes about the session (no runtime folder, say) are not the
    // command's to print: its standard error says what the command did.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    win::DesktopMenuResult result;
    {
        const QGuiApplication drawing(count, arguments);
        result = UpdateDesktopMenu();
    }
    qInstallMessageHandler(previous);
    return result;
}

} // namespace progman
