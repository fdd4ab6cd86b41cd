/*
 * Paints each picture into an in-memory image and converts it to a pixmap at the end. Nothing is
 * cached, so a call draws the picture afresh. Later shapes cover earlier ones, which makes the
 * drawing order part of the result. A pixmap needs the GUI application to exist, so these
 * functions must be called after it is constructed.
 */
#include "installer/windows/artwork.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap BackgroundPicture() {
    QImage image(392, 331, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(0, 0, 96));
    sky.setColorAt(0.6, QColor(0, 64, 128));
    sky.setColorAt(1.0, QColor(0, 112, 112));
    painter.fillRect(image.rect(), sky);

    // Soft diagonal bands give the surface some depth behind the fields.
    painter.setPen(Qt::NoPen);
    // Opacity and position both grow with the band: band 0 has alpha 10 and x = -160, band 5 has
    // alpha 25 and x = 290. Band 0's foot lies left of the picture, but its top spans 40 to 80
    // because the stripes lean 200 pixels to the right.
    for (int band = 0; band < 6; ++band) {
        painter.setBrush(QColor(255, 255, 255, 10 + band * 3));
        QPainterPath stripe;
        const int x = -160 + band * 90;
        stripe.moveTo(x, image.height());
        stripe.lineTo(x + 40, image.height());
        stripe.lineTo(x + 240, 0);
        stripe.lineTo(x + 200, 0);
        stripe.closeSubpath();
        painter.drawPath(stripe);
    }
    return QPixmap::fromImage(image);
}

QPixmap BrowsePicture() {
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before shapes that cover only part of
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(96, 64, 0));
    // The folder's back with its tab, then the open front leaning forward.
    painter.setBrush(QColor(200, 160, 40));
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}, {1, 13}}));
    painter.setBrush(QColor(255, 216, 96));
    // Drawn second so that the front hides the lower part of the back.
    painter.drawPolygon(QPolygon({{1, 13}, {4, 7}, {15, 7}, {13, 13}}));
    return QPixmap::fromImage(image);
}

QPixmap ProgramIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // The tray.
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(3, 22, 26, 7);
    // The package above it, and the arrow that drops it in.
    painter.setBrush(QColor(0, 96, 192));
    painter.drawRect(9, 2, 14, 11);
    painter.setBrush(QColor(255, 224, 0));
    // The arrow's tip at y = 23 reaches just past the tray's top edge at y = 22, so it is drawn
    // after the tray.
    painter.drawPolygon(
        QPolygon({{12, 13}, {20, 13}, {20, 16}, {24, 16}, {16, 23}, {8, 16}, {12, 16}}));
    return QPixmap::fromImage(image);
}
