#include "platform/ui/handlers.h"

#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QMessageBox>

namespace win {

void ShowFailure(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message + "."),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace win
