/*
 * Builds the fixed-size About box in its constructor; its button closes it. The picture and the
 * texts are children of the panel, so their positions count from the panel's corner, while the
 * button's count from the window's.
 */
#include "launcher/windows/about_box.h"

#include "launcher/windows/about_artwork.h"
#include "platform/ui/bevel_panel.h"
#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox() {
    setWindowTitle("About");
    SetFrame(Frame::Dialog, false);
    SetClientSize(298, 219);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Panel1 = win::NewBevelPanel(this, {8, 8, 281, 161});

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 16, 65, 41);
    // The 64 x 40 icon is stretched to the label's 65 x 41.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(TessalineIcon());
    ProductName = win::NewText("The Tessaline", 88, 8, Panel1);
    Version = win::NewText("Version 4.06", 88, 24, Panel1);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(152, 184, 75, 25);
    // As the default button it also answers the Enter key.
    OKButton->setDefault(true);

    win::ConnectHandler(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    CentreOnScreen();
}

void TAboutBox::OKButtonClick() {
    close();
}
