/*
 * Draws a disk as three rectangles scaled to the given place, leaving its own pen and brush set on
 * the painter.
 */
#include "launcher/windows/disk_picture.h"

#include <QPainter>

void DrawDisk(QPainter& painter, const QRect& place, const QColor& colour) {
    painter.setPen(QPen(QColor(10, 10, 30), 1));
    painter.setBrush(colour);
    painter.drawRect(place);
    // Integer division rounds down: a 16 x 16 disk gets an 8 x 5 shutter and a 10 x 6 label.
    const int w = place.width();
    const int h = place.height();
    painter.setBrush(QColor(190, 195, 210));
    painter.drawRect(place.x() + w / 4, place.y(), w / 2, h / 3);
    painter.setBrush(QColor(250, 248, 235));
    painter.drawRect(place.x() + w / 6, place.y() + h / 2, w * 2 / 3, h * 2 / 5);
}
