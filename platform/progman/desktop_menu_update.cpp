#include "platform/progman/desktop_menu_update.h"

#include "platform/drives.h"
#include "platform/png_bytes.h"
#include "platform/progman/file_facts.h"
#include "platform/progman/item_icons.h"
#include "platform/progman/item_kind.h"

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

namespace progman {
namespace {

constexpr int kIconSize = 32;

// The icon as PNG bytes, never larger than the menu's icons, as a QIcon
// hands out its pixmap: smaller ones are left as they are. Encoded without
// Qt's image writer, which would load every image format plugin first.
std::string Png(QImage image) {
    if (image.isNull())
        return {};
    if (image.width() > kIconSize || image.height() > kIconSize)
        image = image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.convertTo(QImage::Format_RGBA8888);
    return win::EncodeRgbaPng(image.width(), image.height(), image.constBits(),
                              static_cast<std::size_t>(image.bytesPerLine()));
}

// The drawn icons as PNG, each drawn at its first use. Icons that show text
// are drawn on the thread that owns the display (or off screen by the
// command that has none), where the fonts are; the others on any thread,
// with no display at all.
class DrawnIcons {
  public:
    // fonts is called before an icon with text is drawn, to make sure that
    // a QGuiApplication exists.
    const std::string& Item(ItemKind kind, const std::function<void()>& fonts) {
        const std::lock_guard lock(guard_);
        auto& png = kinds_[static_cast<std::size_t>(kind)];
        if (!png) {
            if (ItemImageShowsText(kind))
                fonts();
            png = Png(ItemImage(kind));
        }
        return *png;
    }
    const std::string& Group() {
        const std::lock_guard lock(guard_);
        if (!group_)
            group_ = Png(GroupImage());
        return *group_;
    }
    void DrawAll() {
        for (std::size_t kind = 0; kind < kinds_.size(); ++kind)
            Item(static_cast<ItemKind>(kind), [] {});
        Group();
    }

  private:
    std::mutex guard_;
    std::array<std::optional<std::string>, 6> kinds_; // by ItemKind
    std::optional<std::string> group_;
};

DrawnIcons& Drawn() {
    static DrawnIcons drawn;
    return drawn;
}

// The PNG of an item's icon. A program's kind and own icon are read once
// for each program file while it stays as it was, as one run may ask for
// many thousands of items that start the same few programs. fonts is
// called before anything is drawn or read that needs a QGuiApplication.
std::string ItemIconPng(std::string_view targetPath, const std::function<void()>& fonts) {
    static std::mutex guard;
    static FileFactsCache<std::string> programs; // by the program's host path
    const auto host = win::ToHostPath(targetPath);
    if (!host)
        return Drawn().Item(ItemKind::MissingFile, fonts);
    const std::lock_guard lock(guard);
    return programs.Get(*host, [&](const std::filesystem::path& program) {
        const ItemKind kind = KindOfHostFile(program);
        if (kind == ItemKind::WindowsProgram) {
            // Its own icon comes out of the file through a tool and an image
            // format that the application's plugins provide.
            fonts();
            if (std::string own = Png(ProgramOwnImage(program)); !own.empty())
                return own;
        }
        return Drawn().Item(kind, fonts);
    });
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
    Drawn().DrawAll();
}

win::DesktopMenuResult UpdateDesktopMenu(win::DesktopMenuScope scope) {
    return Update({[](std::string_view target) { return ItemIconPng(target, [] {}); },
                   [] { return Drawn().Group(); }},
                  scope);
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
        // Made at the first icon that needs fonts or plugins: most icons are
        // drawn without it, and a removal, whose group has gone, draws none.
        std::optional<QGuiApplication> drawing;
        const auto fonts = [&] {
            if (!drawing)
                drawing.emplace(count, arguments);
        };
        result = Update({[&](std::string_view target) { return ItemIconPng(target, fonts); },
                         [] { return Drawn().Group(); }},
                        scope);
    }
    qInstallMessageHandler(previous);
    return result;
}

} // namespace progman
