#pragma once
// The launcher's program icon, drawn in code: a joystick before a stack of
// program disks, on a night-blue tile.

#include <QPixmap>

// 64 x 40; the About box stretches it over its picture.
QPixmap TessalineIcon();
