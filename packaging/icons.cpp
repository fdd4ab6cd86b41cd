// Draws the desktop icons of the package from the programs' own artwork:
// Program Manager's, the installer's and the launcher's icons, each in the
// hicolor theme's usual sizes, as PNG files under the folder given.
// Sizes above the artwork's are enlarged pixel for pixel, as the artwork is
// drawn for a 32-pixel grid.

#include "installer/windows/artwork.h"
#include "launcher/windows/about_artwork.h"
#include "platform/progman/item_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdio>

namespace {

// The artwork centred on a transparent square, as icon themes want them.
QImage Square(const QImage& artwork) {
    const int side = std::max(artwork.width(), artwork.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - artwork.width()) / 2, (side - artwork.height()) / 2, artwork);
    return square;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Usage: icons <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        QImage artwork;
    } icons[] = {
        {"vantorel-progman", Square(progman::ProgramManagerIcon().pixmap(32, 32).toImage())},
        {"vantorel-installer", Square(ProgramIcon().toImage())},
        {"vantorel-launcher", Square(TessalineIcon().toImage())},
    };
    for (const auto& icon : icons) {
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
            const Qt::TransformationMode mode =
                size > icon.artwork.width() ? Qt::FastTransformation : Qt::SmoothTransformation;
            const QImage image = icon.artwork.scaled(size, size, Qt::KeepAspectRatio, mode);
            if (!QDir().mkpath(dir) || !image.save(dir + '/' + icon.name + ".png", "PNG"))
                return 1;
        }
    }
    return 0;
}
