#include "launcher/windows/about_box.h"

#include "launcher/windows/about_artwork.h"
#include "platform/ui/bevel_panel.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* FixedText(const char* text, int x, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox() {
    setWindowTitle("About");
    SetFrame(Frame::Dialog, false);
    SetClientSize(298, 219);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Panel1 = win::NewBevelPanel(this, {8, 8, 281, 161});

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 16, 65, 41);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(TessalineIcon());
    ProductName = FixedText("The Tessaline", 88, 8, Panel1);
    Version = FixedText("Version 4.06", 88, 24, Panel1);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(152, 184, 75, 25);
    OKButton->setDefault(true);

    win::ConnectHandler(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    CentreOnScreen();
}

void TAboutBox::OKButtonClick() {
    close();
}
