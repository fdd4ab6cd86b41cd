/*
 * Lets the user fill in one catalogue entry and hands it back to the caller without storing it.
 * ShowEditor fills the boxes, resets the outcome and shows the form modally; saveClick checks the
 * boxes and closes the form once nothing is refused. A double click in either file box opens a
 * file dialog, and the picked file goes into the box as a Windows path. SetWindows has to be
 * called before the form is used, because saveClick reports missing fields through the window it
 * was given.
 */
#include "launcher/windows/adddata.h"

#include "launcher/logic/shell_text.h"
#include "launcher/windows/message_box.h"
#include "launcher/windows/oops.h"
#include "platform/drives.h"
#include "platform/ui/drive_sidebar.h"
#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The labels and boxes stand one below the other at the left edge, the
// buttons side by side at the bottom.
QLabel* Text(const char* text, int top, QWidget* parent) {
    return win::NewText(text, 8, top, parent);
}

QLineEdit* Box(int top, QWidget* parent) {
    return win::NewBox({8, top, 353, 21}, parent);
}

QPushButton* Button(const char* text, int left, QWidget* parent) {
    return win::NewButton(text, {left, 152, 57, 17}, parent);
}

} // namespace

Tadddata::Tadddata() : win::Form(Activation::EachShowing) {
    setWindowTitle("Data Entry");
    SetFrame(Frame::Dialog, false);
    SetClientSize(366, 172);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Label1 = Text("Program Name ", 8, this);
    aname = Box(24, this);
    Label2 = Text("RUN file name (double click for directory)", 56, this);
    arun = Box(72, this);
    Label3 =
        Text("SETUP file name (double click for directory) (enter NONE for  no  setup)", 104, this);
    asetup = Box(120, this);
    winprog = new QCheckBox("Windows Program", this);
    winprog->setGeometry(8, 144, 137, 25);
    save = Button("Save", 240, this);
    cancel = Button("Cancel", 304, this);

    openit = new QFileDialog(this);
    openit->setOption(QFileDialog::DontUseNativeDialog);
    openit->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet.
    openit->setFileMode(QFileDialog::AnyFile);

    // The double click goes to the box and not to the form, so the form has to filter the events
    // of both boxes.
    for (QLineEdit* box : {arun, asetup})
        box->installEventFilter(this);
    win::ConnectHandler(save, &QPushButton::clicked, this, [this] { saveClick(); });
    win::ConnectHandler(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    CentreOnScreen();
}

void Tadddata::SetWindows(Toops& oops) {
    // Just the address is kept, so the window must outlive its use by this form.
    oops_ = &oops;
}

EditorOutcome Tadddata::ShowEditor(const EditorFields& opening) {
    aname->setText(win::ToQt(opening.name));
    arun->setText(win::ToQt(opening.run));
    asetup->setText(win::ToQt(opening.setup));
    winprog->setChecked(opening.windowsProgram);
    // Without this reset, a cancelled showing would return the entry saved in an earlier one.
    outcome_ = {};
    ShowModal();
    return outcome_;
}

EditorFields Tadddata::Fields() const {
    return {.name = win::FromQt(aname->text()),
            .run = win::FromQt(arun->text()),
            .setup = win::FromQt(asetup->text()),
            .windowsProgram = winprog->isChecked()};
}

// Reads the boxes themselves and not Fields, since ToExactAnsi needs the UTF-8 text. The first box
// that fails, in the order name, RUN, SETUP, gives the message.
std::optional<QString> Tadddata::UnconvertibleRefusal() const {
    for (const auto& [box, which] :
         {std::pair{aname, EditorBox::Name}, std::pair{arun, EditorBox::Run},
          std::pair{asetup, EditorBox::Setup}}) {
        const std::string utf8 = box->text().toStdString();
        // Offset and length count bytes of the UTF-8 text, so the character is cut from that
        // string and not from the QString.
        if (const auto failure = ToExactAnsi(utf8).failure)
            return QString::fromStdString(UnconvertibleMessage(
                which, std::string_view(utf8).substr(failure->offset, failure->length)));
    }
    return std::nullopt;
}

void Tadddata::FormActivate() {
    aname->setFocus();
}

void Tadddata::saveClick() {
    const EditorFields fields = Fields();
    const MissingFields missing = FindMissing(fields);
    // One refusal is shown per press, and the form stays open with its texts for another try.
    if (missing.any()) {
        oops_->ShowMissing(missing);
    } else if (const auto unconvertible = UnconvertibleRefusal()) {
        ShowWarning(this, *unconvertible);
    } else if (const auto refusal = FieldRefusal(fields)) {
        ShowWarning(this, *refusal);
    } else {
        outcome_.saved = fields;
        close();
    }
    // Set on refused presses too, so the caller can see savePressed without a saved entry when the
    // user tries Save and then cancels.
    outcome_.savePressed = true;
}

void Tadddata::cancelClick() {
    close();
}

// The double click opens the dialog and goes no further: the box would
// otherwise select the word under the mouse once the dialog has closed.
bool Tadddata::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == arun || watched == asetup)) {
        // The cast holds because watched was just compared with the two boxes.
        win::RunHandler([&] { Browse(static_cast<QLineEdit*>(watched)); });
        return true;
    }
    return win::Form::eventFilter(watched, event);
}

void Tadddata::Browse(QLineEdit* box) {
    win::ShowDrivesAtTheSide(*openit);
    if (openit->exec() != QDialog::Accepted || openit->selectedFiles().isEmpty())
        return;
    const QString picked = openit->selectedFiles().constFirst();
    // Opened again, the dialog shows this file.
    openit->selectFile(picked);
    const std::filesystem::path host = QFile::encodeName(picked).toStdString();
    // A file that has no Windows path leaves the box as it was.
    if (const auto path = win::ToWindowsPath(host))
        box->setText(win::ToQt(*path));
}
