/*
 * Shows warnings in one modal box, converting Windows-1252 text to a QString first.
 */
#include "launcher/windows/message_box.h"

#include "platform/ui/qt_text.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowWarning(QWidget* parent, const std::string& text) {
    ShowWarning(parent, win::ToQt(text));
}

void ShowWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    // Left to itself, Qt would render text that looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
