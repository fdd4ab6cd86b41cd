#include "platform/ui/drive_box.h"

#include "platform/drives.h"

#include <cctype>

namespace win {
namespace {

char Lower(char letter) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

} // namespace

DriveBox::DriveBox(QWidget* parent) : QComboBox(parent) {
    Rebuild();
    if (const auto current = GetCurrentDirectoryA(4096); current && !current->empty())
        Select(Lower(current->front()));
    // A drive picked by hand is a drive change like any other.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString text = itemText(index);
        if (text.isEmpty())
            return;
        const char letter = Lower(static_cast<char>(text.front().toLatin1()));
        if (letter == drive_)
            return;
        drive_ = letter;
        emit DriveChanged();
    });
}

void DriveBox::SetDrive(char letter) {
    letter = Lower(letter);
    if (letter == drive_)
        return;
    Rebuild();
    if (findText(QString("%1:").arg(QChar(letter))) < 0) {
        Select(drive_); // not a drive of the drives file: the box stays as it was
        return;
    }
    Select(letter);
    emit DriveChanged();
}

void DriveBox::Rebuild() {
    clear();
    for (const win::Drive& drive : GetDrives())
        addItem(QString("%1:").arg(QChar(Lower(drive.letter))));
}

void DriveBox::Select(char letter) {
    const int index = findText(QString("%1:").arg(QChar(letter)));
    setCurrentIndex(index);
    drive_ = index < 0 ? 0 : letter;
}

} // namespace win
