#include "launcher/windows/about_artwork.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

void DrawDisk(QPainter& painter, int x, int y, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawRect(x, y, 16, 16);
    // The shutter and the label.
    painter.setBrush(QColor(200, 200, 210));
    painter.drawRect(x + 4, y, 8, 5);
    painter.setBrush(QColor(250, 250, 240));
    painter.drawRect(x + 3, y + 8, 10, 7);
}

} // namespace

QPixmap TessalineIcon() {
    QImage image(64, 40, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, image.height());
    tile.setColorAt(0.0, QColor(16, 24, 96));
    tile.setColorAt(1.0, QColor(0, 96, 128));
    painter.fillRect(image.rect(), tile);

    // Three disks fanned out behind, for the programs of the catalogue.
    painter.setPen(QPen(Qt::black, 1));
    DrawDisk(painter, 30, 6, QColor(160, 32, 32));
    DrawDisk(painter, 38, 10, QColor(32, 128, 48));
    DrawDisk(painter, 46, 14, QColor(48, 64, 176));

    // The joystick: base, stick and its red knob.
    painter.setBrush(QColor(40, 40, 40));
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
