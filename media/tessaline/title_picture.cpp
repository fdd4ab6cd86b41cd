// Draws the installer's title picture for The Tessaline 95 media and saves it
// as a bitmap: title_picture <file.bmp>. The installer stretches it over its
// 385 x 145 title area.

#include "launcher/windows/disk_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

QImage TitlePicture() {
    QImage image(385, 145, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient night(0, 0, 0, image.height());
    night.setColorAt(0.0, QColor(8, 12, 64));
    night.setColorAt(1.0, QColor(0, 88, 120));
    painter.fillRect(image.rect(), night);

    // A glow behind the name, and a row of program disks along the bottom.
    QRadialGradient glow(QPointF(192, 60), 170);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), glow);
    const QColor disks[] = {QColor(176, 40, 40), QColor(40, 140, 60), QColor(48, 72, 190),
                            QColor(200, 150, 0)};
    for (int i = 0; i < 16; ++i)
        DrawDisk(painter, QRect(8 + i * 24, 118, 18, 18), disks[i % 4]);

    QFont name("Liberation Serif");
    name.setPixelSize(38);
    name.setBold(true);
    name.setItalic(true);
    painter.setFont(name);
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawText(QRect(2, 14, image.width(), 50), Qt::AlignCenter, "The Tessaline 95");
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 12, image.width(), 50), Qt::AlignCenter, "The Tessaline 95");

    QFont welcome("Liberation Sans");
    welcome.setPixelSize(15);
    painter.setFont(welcome);
    painter.setPen(QColor(220, 235, 255));
    painter.drawText(QRect(0, 66, image.width(), 40), Qt::AlignCenter,
                     "Welcome! Your DOS and Windows programs,\nfound by their first letters.");
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    return TitlePicture().save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
