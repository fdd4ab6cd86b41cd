#pragma once
// The floppy disk of the launcher's pictures: the program disks of its
// catalogue.

#include <QColor>
#include <QRect>

class QPainter;

// A floppy disk seen from the front, its shutter up and its label down.
void DrawDisk(QPainter& painter, const QRect& place, const QColor& colour);
