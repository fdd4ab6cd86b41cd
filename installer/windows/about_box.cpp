/*
 * Builds a fixed dialog whose controls are all placed in the constructor by pixel position. The
 * panel owns the picture and the texts, the form owns the panel and the button, and Qt deletes
 * them with their parents. The single action, OK, closes the form.
 */
#include "installer/windows/about_box.h"

#include "installer/windows/artwork.h"
#include "platform/ui/bevel_panel.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox() {
    setWindowTitle("About");
    SetFrame(Frame::Dialog, true);
    SetClientSize(298, 213);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Panel1 = win::NewBevelPanel(this, {8, 8, 281, 161});

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(24, 16, 33, 33);
    ProgramIcon->setScaledContents(true);
    // The leading :: reaches the drawing function, which the label member of the same name would
    // otherwise hide. The 32 x 32 picture is stretched to the label's 33 x 33.
    ProgramIcon->setPixmap(::ProgramIcon());
    ProductName = new QLabel("Quistal", Panel1);
    ProductName->move(88, 16);
    Version = new QLabel("1.00", Panel1);
    Version->move(88, 40);
    Copyright = new QLabel("Made by the Vantorel team", Panel1);
    Copyright->move(8, 80);
    Comments = new QLabel("Free for all to use", Panel1);
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 104, 73, 39);
    // Comments is left out because it wraps inside its fixed 73 x 39 area.
    for (QLabel* label : {ProductName, Version, Copyright})
        label->adjustSize();

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);

    win::ConnectHandler(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    CentreOnScreen();
}

void TAboutBox::OKButtonClick() {
    close();
}
