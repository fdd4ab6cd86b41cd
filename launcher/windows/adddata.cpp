#include "launcher/windows/adddata.h"

#include "launcher/windows/main_window.h"
#include "launcher/windows/message_box.h"
#include "launcher/windows/oops.h"
#include "platform/drives.h"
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

QLabel* Text(const char* text, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(8, top);
    label->adjustSize();
    return label;
}

QLineEdit* Box(int top, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(8, top, 353, 21);
    return box;
}

QPushButton* Button(const char* text, int left, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(left, 152, 57, 17);
    button->setAutoDefault(false);
    return button;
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
    openit->setFileMode(QFileDialog::AnyFile);

    for (QLineEdit* box : {arun, asetup})
        box->installEventFilter(this);
    win::ConnectHandler(save, &QPushButton::clicked, this, [this] { saveClick(); });
    win::ConnectHandler(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    CentreOnScreen();
}

void Tadddata::SetWindows(Tmain& main, Toops& oops) {
    main_ = &main;
    oops_ = &oops;
}

bool Tadddata::ShowEditor() {
    accepted_ = false;
    ShowModal();
    return accepted_;
}

EditorFields Tadddata::Fields() const {
    return {.name = win::FromQt(aname->text()),
            .run = win::FromQt(arun->text()),
            .setup = win::FromQt(asetup->text()),
            .windowsProgram = winprog->isChecked()};
}

void Tadddata::FormActivate() {
    if (main_->last->text() == "win")
        winprog->setChecked(true);
    aname->setFocus();
}

void Tadddata::saveClick() {
    const EditorFields fields = Fields();
    const MissingFields missing = FindMissing(fields);
    if (missing.any()) {
        oops_->ShowMissing(missing);
    } else if (const auto box = BoxWithSeparator(fields)) {
        ShowWarning(this, SeparatorMessage(*box));
    } else {
        main_->session.changed = true;
        main_->session.catalogue.addrecord(RecordLineOf(fields));
        accepted_ = true;
        close();
    }
    for (QLineEdit* box : {main_->progselect, main_->runselect, main_->setupselect})
        box->clear();
}

void Tadddata::cancelClick() {
    close();
}

bool Tadddata::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == arun || watched == asetup))
        win::RunHandler([&] { Browse(static_cast<QLineEdit*>(watched)); });
    return win::Form::eventFilter(watched, event);
}

void Tadddata::Browse(QLineEdit* box) {
    if (openit->exec() != QDialog::Accepted || openit->selectedFiles().isEmpty())
        return;
    const QString picked = openit->selectedFiles().constFirst();
    // Opened again, the dialog shows this file.
    openit->selectFile(picked);
    const std::filesystem::path host = QFile::encodeName(picked).toStdString();
    if (const auto path = win::ToWindowsPath(host))
        box->setText(win::ToQt(*path));
}
