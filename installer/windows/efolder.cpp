/*
 * Shows one fixed message with an OK button that only closes the form; it takes no input and
 * returns no answer.
 */
#include "installer/windows/efolder.h"

#include "platform/ui/fixed_controls.h"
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

    Bevel1 = win::NewBevel({8, 8, 241, 33}, this);
    Label1 = win::NewText("Please enter a Start Menu Folder", 16, 16, this);
    Label1->setFont(win::DesignFont("MS Sans Serif", 13, {.bold = true}));
    // The size is taken again after the larger bold font is set, so that the text is not cut off.
    Label1->adjustSize();
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(176, 48, 75, 25);

    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    CentreOnScreen();
}

void Tefolder::Button1Click() {
    close();
}
