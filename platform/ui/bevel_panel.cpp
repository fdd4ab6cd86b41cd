/*
 * Nests one frame in another; the caller gets the outer one, which owns the inner.
 */
#include "platform/ui/bevel_panel.h"

#include <QFrame>

namespace win {

QFrame* NewBevelPanel(QWidget* parent, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(place);
    auto* innerBevel = new QFrame(panel);
    innerBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Relative to the panel: a 100x50 place gives 98x48.
    innerBevel->setGeometry(1, 1, place.width() - 2, place.height() - 2);
    return panel;
}

} // namespace win
