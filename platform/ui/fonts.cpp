/*
 * Builds a font from a design's font name by giving Qt an ordered list of families: the name
 * itself first, then substitutes picked by an exact, case-sensitive match on that name.
 */
#include "platform/ui/fonts.h"

#include <QStringList>
#include <cstring>

namespace win {

QFont DesignFont(const char* family, int pixelHeight, FontStyle style) {
    QFont font;
    QStringList families{QString::fromLatin1(family)};
    if (std::strcmp(family, "Times New Roman") == 0) {
        families << "Liberation Serif"
                 << "DejaVu Serif"
                 << "serif";
        font.setStyleHint(QFont::Serif);
    } else if (std::strcmp(family, "Vogue") == 0) {
        // A display face; a condensed sans is the nearest common one.
        families << "DejaVu Sans Condensed"
                 << "Liberation Sans Narrow"
                 << "sans-serif";
        font.setStyleHint(QFont::SansSerif);
    } else {
        // Any other name, "MS Sans Serif" included, falls back to plain sans fonts.
        families << "Liberation Sans"
                 << "DejaVu Sans"
                 << "sans-serif";
        font.setStyleHint(QFont::SansSerif);
    }
    font.setFamilies(families);
    // Pixels, unlike points, do not scale with the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

} // namespace win
