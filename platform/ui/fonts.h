#pragma once
// Fonts named by the design ("MS Sans Serif", "Times New Roman", "Vogue")
// with the nearest installed fonts behind them.

#include <QFont>

namespace win {

struct FontStyle {
    bool bold = false;
    bool italic = false;
};

QFont DesignFont(const char* family, int pixelHeight, FontStyle style = {});

} // namespace win
