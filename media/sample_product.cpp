// The sample product on the installation media: a small window that tells
// where it runs and where the installer says it was installed (the line
// after ":run" in its settings file in the Windows directory).

#include "common/line_list.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <iostream>

namespace {

std::string InstalledIn() {
    try {
        LineList settings;
        settings.loadFromFile(win::RequireWindowsDirectory() + "\\vsample.ini");
        const auto run = std::find(settings.begin(), settings.end(), ":run");
        if (run != settings.end() && run + 1 != settings.end())
            return *(run + 1);
    } catch (const win::Failure&) {
        // Not installed yet: started straight from the media.
    }
    return "(not installed)";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("sample");
    const std::string text = "Running in " + win::GetCurrentDirectoryA(255).value_or("(unknown)") +
                             "\nInstalled in " + InstalledIn();
    std::cout << text << std::endl;
    QMessageBox box(QMessageBox::Information, "Vantorel Sample Product", win::ToQt(text),
                    QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
