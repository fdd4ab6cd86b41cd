#include "platform/progman/desktop_menu_update.h"

#include "platform/drives.h"
#include "platform/progman/file_facts.h"
#include "platform/progman/item_icons.h"
#include "platform/progman/item_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>

namespace progman {
namespace {

constexpr int kIconSize = 32;

// The icon as PNG bytes, never larger than the menu's icons, as a QIcon
// hands out its pixmap: smaller ones are left as they are.
std::string Png(QImage image) {
    if (image.isNull())
        return {};
    if (image.width() > kIconSize || image.height() > kIconSize)
        image = image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string Png(const QIcon& icon) {
    return icon.isNull() ? std::string() : Png(icon.pixmap(kIconSize, kIconSize).toImage());
}

// The drawn icons, made once, on the thread that first asks: the one that
// owns the display, as drawing needs it.
struct DrawnIcons {
    std::array<std::string, 6> kinds; // by ItemKind
    std::string group;
};

const DrawnIcons& Drawn() {
    static const DrawnIcons drawn = [] {
        DrawnIcons icons;
        for (std::size_t kind = 0; kind < icons.kinds.size(); ++kind)
            icons.kinds[kind] = Png(ItemIcon(static_cast<ItemKind>(kind)));
        icons.group = Png(GroupIcon());
        return icons;
    }();
    return drawn;
}

std::string DrawnPng(ItemKind kind) {
    return Drawn().kinds[static_cast<std::size_t>(kind)];
}

// The PNG of an item's icon. A program's kind and own icon are read once
// for each program file while it stays as it was, as one run may ask for
// many thousands of items that start the same few programs. Any thread may
// ask once the drawn icons are made.
std::string ItemIconPng(std::string_view targetPath) {
    static std::mutex guard;
    static FileFactsCache<std::string> programs; // by the program's host path
    const auto host = win::ToHostPath(targetPath);
    if (!host)
        return DrawnPng(ItemKind::MissingFile);
    const std::lock_guard lock(guard);
    return programs.Get(*host, [&](const std::filesystem::path& program) {
        const ItemKind kind = KindOfHostFile(program);
        if (kind == ItemKind::WindowsProgram)
            if (std::string own = Png(ProgramOwnImage(program)); !own.empty())
                return own;
        return DrawnPng(kind);
    });
}

std::string GroupIconPng() {
    return Drawn().group;
}

win::DesktopMenuResult Update(const win::DesktopMenuIcons& icons, win::DesktopMenuScope scope) {
    win::DesktopMenuResult result;
    try {
        result = win::ReconcileDesktopMenu(icons, scope);
    } catch (const std::exception& failure) {
        result.failures.push_back(failure.what());
    }
    for (const std::string& failure : result.failures)
        std::fprintf(stderr, "desktop menu: %s\n", failure.c_str());
    return result;
}

} // namespace

void PrepareDesktopMenuIcons() {
    Drawn();
}

win::DesktopMenuResult UpdateDesktopMenu(win::DesktopMenuScope scope) {
    return Update({ItemIconPng, GroupIconPng}, scope);
}

win::DesktopMenuResult UpdateDesktopMenuWithoutWindow(const char* programName,
                                                      win::DesktopMenuScope scope) {
    if (QGuiApplication::instance())
        return UpdateDesktopMenu(scope);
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
        // Made at the first icon: a removal, whose group has gone, draws
        // none and is spared the start of the drawing.
        std::optional<QGuiApplication> drawing;
        const auto draw = [&] {
            if (!drawing)
                drawing.emplace(count, arguments);
        };
        result = Update({[&](std::string_view target) {
                             draw();
                             return ItemIconPng(target);
                         },
                         [&] {
                             draw();
                             return GroupIconPng();
                         }},
                        scope);
    }
    qInstallMessageHandler(previous);
    return result;
}

} // namespace progman
