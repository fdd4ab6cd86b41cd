/*
 * Draws Program Manager's icons with QPainter and takes a Windows program's own icon out of its
 * file by running wrestool. Each picture is a function that paints on a given painter; Drawn makes
 * the image and runs that function on it, and ItemImage chooses the function by kind. The icon
 * functions wrap these images through a pixmap, which needs a QGuiApplication, so work off the
 * window's thread has to stay with the image functions.
 */
#include "platform/progman/item_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <functional>

namespace progman {
namespace {

// The drawing functions write their coordinates as plain numbers for this size, so a change here
// alone crops the pictures or leaves a margin.
constexpr int kSize = 32;
const QColor kNavy(0, 0, 128);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

QImage Drawn(const std::function<void(QPainter&)>& draw) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so what no shape covers must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image;
}

QIcon IconOf(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

// A window frame with a caption bar; the client area is left to the caller.
void Window(QPainter& p, const QRect& frame, const QColor& caption) {
    p.setPen(Qt::black);
    p.setBrush(kSilver);
    p.drawRect(frame);
    // The caption ends just above frame.y() + 7, where callers start the client area: a frame at y
    // 4 has its caption on rows 6 to 10 and its client area from 11.
    p.fillRect(frame.x() + 2, frame.y() + 2, frame.width() - 3, 5, caption);
    p.fillRect(frame.right() - 6, frame.y() + 3, 4, 3, kSilver);
}

// A sheet of paper with its top right corner folded over.
void Page(QPainter& p, const QColor& border, Qt::PenStyle style = Qt::SolidLine) {
    QPainterPath sheet;
    sheet.moveTo(7, 2);
    sheet.lineTo(19, 2);
    sheet.lineTo(26, 9);
    sheet.lineTo(26, 30);
    sheet.lineTo(7, 30);
    sheet.closeSubpath();
    p.setPen(QPen(border, 1, style));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(kSilver);
    // The border pen is still set, so a dashed sheet gets a dashed fold too.
    p.drawPolygon(QPolygon({QPoint(19, 2), QPoint(19, 9), QPoint(26, 9)}));
}

// Both ends count: 12 to 18 gives lines at 12, 15 and 18, which leaves the lower part of a batch
// file's page to its gear.
void TextLines(QPainter& p, int from, int to) {
    p.setPen(kGrey);
    for (int y = from; y <= to; y += 3)
        p.drawLine(10, y, 23, y);
}

// A cog wheel: the mark of something that runs by itself.
void Gear(QPainter& p, const QPointF& centre, double radius, const QColor& colour) {
    QPainterPath wheel;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double angle = i * M_PI / kTeeth;
        // Even points lie on the tips and odd ones in the valleys, 22.5 degrees apart; a radius of
        // 6.5 gives valleys at 4.68.
        const double r = i % 2 == 0 ? radius : radius * 0.72;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i == 0 ? wheel.moveTo(point) : wheel.lineTo(point);
    }
    wheel.closeSubpath();
    // The path's default odd-even fill leaves this inner circle open as the hub.
    wheel.addEllipse(centre, radius * 0.3, radius * 0.3);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawPath(wheel);
}

void HostProgram(QPainter& p) {
    Window(p, QRect(2, 4, 27, 22), QColor(0, 96, 0));
    p.fillRect(4, 11, 23, 13, Qt::white);
    Gear(p, QPointF(16, 17.5), 6.5, QColor(0, 160, 160));
}

void DosProgram(QPainter& p) {
    Window(p, QRect(2, 4, 27, 22), kNavy);
    p.fillRect(4, 11, 23, 13, Qt::black);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kSilver);
    p.drawText(QRect(5, 12, 22, 11), Qt::AlignLeft | Qt::AlignVCenter, "C:\\>");
}

void WindowsProgram(QPainter& p) {
    Window(p, QRect(2, 4, 27, 22), kNavy);
    p.fillRect(4, 11, 23, 13, Qt::white);
    // A menu bar and two panes.
    p.fillRect(4, 11, 23, 2, kSilver);
    p.fillRect(6, 15, 8, 7, QColor(0, 128, 128));
    p.fillRect(16, 15, 9, 7, QColor(128, 0, 0));
}

void BatchFile(QPainter& p) {
    Page(p, Qt::black);
    TextLines(p, 12, 18);
    Gear(p, QPointF(20, 24), 6, QColor(255, 255, 0));
}

void OtherFile(QPainter& p) {
    Page(p, Qt::black);
    TextLines(p, 12, 27);
}

void MissingFile(QPainter& p) {
    Page(p, kGrey, Qt::DashLine);
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(192, 0, 0));
    p.drawText(QRect(7, 8, 19, 22), Qt::AlignCenter, "?");
}

// Four small item icons in a window: a group.
void Group(QPainter& p, const QColor& caption) {
    Window(p, QRect(1, 3, 29, 25), caption);
    p.fillRect(3, 10, 25, 16, Qt::white);
    const QColor colours[] = {QColor(0, 128, 128), QColor(128, 0, 0), QColor(0, 128, 0),
                              QColor(128, 128, 0)};
    // The remainder picks the column and the quotient the row: item 3 lands at x 18, y 19.
    for (int i = 0; i < 4; ++i)
        p.fillRect(6 + (i % 2) * 12, 12 + (i / 2) * 7, 7, 5, colours[i]);
}

} // namespace

QImage ItemImage(ItemKind kind) {
    switch (kind) {
    case ItemKind::HostProgram:
        return Drawn(HostProgram);
    case ItemKind::DosProgram:
        return Drawn(DosProgram);
    case ItemKind::WindowsProgram:
        return Drawn(WindowsProgram);
    case ItemKind::BatchFile:
        return Drawn(BatchFile);
    case ItemKind::OtherFile:
        return Drawn(OtherFile);
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case ItemKind::MissingFile:
        break;
    }
    return Drawn(MissingFile);
}

// Must agree with the drawing functions: a kind whose picture calls drawText belongs under true.
bool ItemImageShowsText(ItemKind kind) {
    switch (kind) {
    case ItemKind::DosProgram:
    case ItemKind::MissingFile:
        return true;
    case ItemKind::HostProgram:
    case ItemKind::WindowsProgram:
    case ItemKind::BatchFile:
    case ItemKind::OtherFile:
        break;
    }
    return false;
}

QImage GroupImage() {
    return Drawn([](QPainter& p) { Group(p, kGrey); });
}

QIcon ItemIcon(ItemKind kind) {
    return IconOf(ItemImage(kind));
}

QIcon GroupIcon() {
    return IconOf(GroupImage());
}

QIcon ProgramManagerIcon() {
    return IconOf(Drawn([](QPainter& p) { Group(p, kNavy); }));
}

QIcon ProgramOwnIcon(const std::filesystem::path& hostProgram) {
    const QImage image = ProgramOwnImage(hostProgram);
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}

QImage ProgramOwnImage(const std::filesystem::path& hostProgram) {
    // Looked up once, on the first call; a tool installed later is not noticed until the program
    // restarts.
    static const QString tool = QStandardPaths::findExecutable("wrestool");
    if (tool.isEmpty())
        return {};
    // Type 14 is a group icon; the tool writes it as an .ico file.
    QProcess extract;
    extract.start(tool, {"-x", "-t", "14", QString::fromStdString(hostProgram.string())});
    constexpr int kWaitMs = 2000;
    // Blocks the caller for up to two seconds. It is false also when the tool did not start; after
    // a timeout the killed process is waited for, so that QProcess is not destroyed while it runs.
    if (!extract.waitForFinished(kWaitMs)) {
        extract.kill();
        extract.waitForFinished();
        return {};
    }
    QImage image;
    // Empty output fails to load, so a file without an icon gives null even when the tool reports
    // success.
    if (extract.exitCode() != 0 || !image.loadFromData(extract.readAllStandardOutput(), "ICO"))
        return {};
    return image;
}

} // namespace progman
