#pragma once
// The installer's pictures, drawn in code: the main window's background, the
// browse buttons' folder picture and the program icon.

#include <QPixmap>

// 392 x 331, 24-bit; the main window stretches it over its client area.
QPixmap BackgroundPicture();
// 16 x 16: an open folder.
QPixmap BrowsePicture();
// 32 x 32: a package dropping into a tray.
QPixmap ProgramIcon();
