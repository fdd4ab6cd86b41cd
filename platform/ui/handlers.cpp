#include "platform/ui/handlers.h"

#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QMessageBox>

namespace win {

void ShowFailure(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message + "."),
                    QMessageBox::Ok, QApplication::activeWindow());
    // The message names files and folders: never let Qt take it for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace win
