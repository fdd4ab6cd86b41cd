#pragma once
// A panel framed by two bevels: a lowered outer one with a raised one just
// inside it.

class QFrame;
class QRect;
class QWidget;

namespace win {

QFrame* NewBevelPanel(QWidget* parent, const QRect& place);

} // namespace win
