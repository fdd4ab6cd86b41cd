/*
 * Lets the user choose a folder by drive and directory, and leaves the result in its controls for
 * the main window to read. A change in the drive box is passed to the directory list. Select and
 * Cancel differ only in the answer they write before closing.
 */
#include "installer/windows/folder_picker.h"

#include "installer/logic/browse.h"
#include "installer/windows/main_window.h"
#include "platform/ui/directory_list.h"
#include "platform/ui/drive_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QLabel>
#include <QPushButton>

// EachShowing makes FormActivate run at every showing, so the drive follows the main window's
// current var1.
TOpen::TOpen(Tmain& main) : win::Form(Activation::EachShowing), main_(main) {
    setWindowTitle("Select Path");
    SetFrame(Frame::DialogWithoutButtons, true);
    SetClientSize(171, 181);
    setFont(win::DesignFont("MS Sans Serif", 11));

    dir = new win::DirectoryList(this);
    dir->setGeometry(0, 0, 169, 129);
    drive = new win::DriveBox(this);
    drive->setGeometry(0, 128, 169, 19);
    Button1 = new QPushButton("Select", this);
    Button1->setGeometry(8, 152, 75, 25);
    Button2 = new QPushButton("Cancel", this);
    Button2->setGeometry(88, 152, 75, 25);
    // No default button: Enter in the directory list opens a folder.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);
    var1 = new QLabel(this);
    var1->setTextFormat(Qt::PlainText);
    var1->hide();

    win::ConnectHandler(drive, &win::DriveBox::DriveChanged, this, [this] { driveChange(); });
    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    win::ConnectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    CentreOnScreen();
}

void TOpen::FormActivate() {
    const QString preselect = main_.var1->text();
    // The test keeps front() off an empty string and leaves the drive unchanged. Otherwise only
    // the first character counts: "d:\games" selects 'd'.
    if (!preselect.isEmpty())
        drive->SetDrive(win::FromQt(preselect.left(1)).front());
}

void TOpen::driveChange() {
    dir->SetDrive(drive->Drive());
}

void TOpen::Button1Click() {
    var1->setText(PickerSelectAnswer);
    close();
}

void TOpen::Button2Click() {
    // The list keeps the folder browsed to even after Cancel, so the answer must be checked before
    // that folder is used.
    var1->setText(PickerCancelAnswer);
    close();
}
