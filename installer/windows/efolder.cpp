#include "installer/windows/efolder.h"

#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

Tefolder::Tefolder() {
    setWindowTitle("Setup Message");
    SetFrame(Frame::DialogWithoutButtons, true);
    SetClientSize(256, 80);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 241, 33);
    Label1 = new QLabel("Please enter a Start Menu Folder", this);
    Label1->setFont(win::DesignFont("MS Sans Serif", 13, {.bold = true}));
    Label1->move(16, 16);
    Label1->adjustSize();
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(176, 48, 75, 25);

    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    CentreOnScreen();
}

void Tefolder::Button1Click() {
    close();
}
