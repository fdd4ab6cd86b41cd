/*
 * Paints the Help page's title picture from back to front: sky, stars, disks and then the title
 * over them.
 */
#include "launcher/windows/help_artwork.h"

#include "launcher/windows/disk_picture.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

QPixmap HelpPagePicture() {
    QImage image(369, 137, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(8, 12, 48));
    sky.setColorAt(1.0, QColor(40, 24, 96));
    painter.fillRect(image.rect(), sky);

    // A scatter of stars, the same every time.
    painter.setPen(QColor(230, 230, 255));
    // The remainders scatter the points without random numbers: star 4 lands at 388 % 369 = 19 and
    // 212 % 70 = 2. Heights stay below 70, clear of the disks that begin at 88.
    for (int star = 0; star < 60; ++star)
        painter.drawPoint((star * 97) % image.width(), (star * 53) % 70);

    const QColor disks[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(40, 160, 80),
                            QColor(220, 180, 30), QColor(150, 60, 170)};
    // The disks start 62 apart, at 40 to 288, so the last ends at 328 of 369.
    for (int i = 0; i < 5; ++i)
        DrawDisk(painter, QRect(40 + i * 62, 88, 40, 40), disks[i]);

    QFont title("serif");
    title.setPixelSize(34);
    title.setBold(true);
    title.setItalic(true);
    painter.setFont(title);
    // The half-transparent black copy, 3 right and 3 down, is the title's shadow and must be drawn
    // first.
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(QRect(3, 11, image.width(), 60), Qt::AlignCenter, "The Tessaline 95");
    painter.setPen(QColor(255, 220, 120));
    painter.drawText(QRect(0, 8, image.width(), 60), Qt::AlignCenter, "The Tessaline 95");
    return QPixmap::fromImage(image);
}
