/*
 * Shows which entry fields are missing and sends the user back to the editor. ShowMissing ticks
 * the boxes from its argument and runs the window modally; the OK handler reads the editor's
 * fields again and chooses the focus from them, not from the ticks. SetWindows must come before OK
 * is pressed, since the handler dereferences adddata_, which starts as null.
 */
#include "launcher/windows/oops.h"

#include "launcher/logic/entry_editor.h"
#include "launcher/windows/adddata.h"
#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The check boxes only show what is missing: the user cannot change them.
QCheckBox* Shown(const char* text, int top, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->move(24, top);
    box->adjustSize();
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

Toops::Toops() {
    setWindowTitle("Oops.");
    SetFrame(Frame::DialogWithoutButtons, false);
    SetClientSize(225, 133);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Bevel1 = win::NewBevel({8, 8, 209, 85}, this);
    Label1 = win::NewText("Please supply the following information.", 16, 14, this);
    oname = Shown("Program Name", 32, this);
    orun = Shown("RUN file name", 51, this);
    osetup = Shown("SETUP File name", 70, this);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(75, 100, 75, 25);
    Button1->setDefault(true);

    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    CentreOnScreen();
}

void Toops::SetWindows(Tadddata& adddata) {
    adddata_ = &adddata;
}

void Toops::ShowMissing(const MissingFields& missing) {
    oname->setChecked(missing.name);
    orun->setChecked(missing.run);
    osetup->setChecked(missing.setup);
    ShowModal();
}

void Toops::Button1Click() {
    // The first missing box, in the order name, RUN, SETUP, gets the focus.
    const MissingFields missing = FindMissing(adddata_->Fields());
    // The tests run from last to first, and each setFocus overrides the one before. With name and
    // SETUP missing, asetup gets the focus first and aname then takes it and keeps it.
    if (missing.setup)
        adddata_->asetup->setFocus();
    if (missing.run)
        adddata_->arun->setFocus();
    if (missing.name)
        adddata_->aname->setFocus();
    close();
}
