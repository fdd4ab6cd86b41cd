/*
 * Paints the icon into an image from back to front and returns it as a pixmap, which in Qt needs a
 * running GUI application. The order of the steps is the depth of the picture: tile, disks,
 * joystick.
 */
#include "launcher/windows/about_artwork.h"

#include "launcher/windows/disk_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

QPixmap TessalineIcon() {
    QImage image(64, 40, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, image.height());
    tile.setColorAt(0.0, QColor(16, 24, 96));
    tile.setColorAt(1.0, QColor(0, 96, 128));
    // A new QImage has undefined contents, so the tile must cover all of it first.
    painter.fillRect(image.rect(), tile);

    // Three disks fanned out behind, for the programs of the catalogue.
    DrawDisk(painter, QRect(30, 6, 16, 16), QColor(160, 32, 32));
    // Each disk lies 8 right and 4 down from the one before and covers part of it.
    DrawDisk(painter, QRect(38, 10, 16, 16), QColor(32, 128, 48));
    DrawDisk(painter, QRect(46, 14, 16, 16), QColor(48, 64, 176));

    // The joystick: base, stick and its red knob.
    painter.setBrush(QColor(40, 40, 40));
    // The base is outlined with the pen that DrawDisk left set.
    painter.drawRoundedRect(6, 28, 24, 8, 3, 3);
    painter.setPen(QPen(QColor(20, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(18, 30, 22, 12);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(220, 32, 32));
    painter.drawEllipse(QPointF(22, 11), 5, 5);
    painter.setBrush(QColor(255, 200, 0));
    painter.drawEllipse(QPointF(10, 30), 2, 2);
    return QPixmap::fromImage(image);
}
