#pragma once
// Whether a label shows its text literally, as the plain text it is: its
// size is that of a plain-text label with the same text and look. A label
// that took the text for rich text lays out the marked-up result instead
// (no tags, underlines, line breaks), which has another size.

#include <QLabel>
#include <QMessageBox>

// A text that rich text would show quite differently: tags, an entity-like
// ampersand and a line break.
inline const char* const kMarkedUpText = "A <u>B</u> & C<br>D";

inline bool ShowsTextLiterally(const QLabel& label) {
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label.font());
    plain.setWordWrap(label.wordWrap());
    plain.setAlignment(label.alignment());
    plain.setIndent(label.indent());
    plain.setMargin(label.margin());
    plain.setText(label.text());
    return label.sizeHint() == plain.sizeHint();
}

// The same for a message box. The box sizes its word-wrapped label itself,
// so here the label's own format tells: a box left to guess (Qt::AutoText)
// takes a marked-up text for rich text.
inline bool ShowsTextLiterally(QWidget* window) {
    const auto* box = qobject_cast<QMessageBox*>(window);
    const auto* label = box ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
    return label && label->textFormat() == Qt::PlainText;
}
