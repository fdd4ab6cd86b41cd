#pragma once
// The title picture of the launcher's Help page, drawn in code.

#include <QPixmap>

// 369 x 137: the product's name over a row of program disks on a night sky.
QPixmap HelpPagePicture();
