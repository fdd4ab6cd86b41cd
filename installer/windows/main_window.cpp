#include "installer/windows/main_window.h"

#include "installer/logic/browse.h"
#include "installer/logic/item_names_check.h"
#include "installer/logic/script_form.h"
#include "installer/logic/setup_script.h"
#include "installer/logic/source_guard.h"
#include "installer/windows/about_box.h"
#include "installer/windows/artwork.h"
#include "installer/windows/copyfiles.h"
#include "installer/windows/efolder.h"
#include "installer/windows/folder_picker.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/ui/directory_entry_list.h"
#include "platform/ui/directory_list.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr const char* TitlePictureName = "title.bmp";
constexpr int StatusBarHeight = 19;

// Sets two text roles because a label draws with WindowText and an edit field with Text. The
// default background is an invalid colour, which leaves the Base role as it was.
void PaintText(QWidget* widget, const QColor& text, const QColor& background = {}) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    if (background.isValid())
        palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
}

// No layout manages these labels, so adjustSize is what makes each one large enough for its text.
QLabel* WhiteLabel(const char* text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    PaintText(label, Qt::white);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* Field(const char* text, int top, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setFrame(false);
    PaintText(field, Qt::black, Qt::white);
    field->setGeometry(64, top, 265, 17);
    return field;
}

QToolButton* BrowseButton(int top, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(BrowsePicture()));
    button->setIconSize({16, 16});
    button->setGeometry(344, top, 25, 25);
    // A picture button is clicked, never focused.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* PushButton(const char* text, int left, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(left, 328, 75, 25);
    // The window has no default button: Enter in a field presses nothing.
    button->setAutoDefault(false);
    return button;
}

// A message about the typed Start Menu folder, titled as the window that
// asks for one.
void ShowSetupMessage(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, "Setup Message", win::ToQt(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

Tmain::Tmain() {
    setWindowTitle("The Vantorel Installer V1.00");
    setWindowIcon(QIcon(ProgramIcon()));
    SetFrame(Frame::Sizeable, true);
    SetOuterSize(440, 406);
    setFont(win::DesignFont("MS Sans Serif", 11));

    // Created first, because later siblings stack above earlier ones: the background has to lie
    // beneath every other control.
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setPixmap(BackgroundPicture());
    // The title picture and Label4 occupy overlapping areas, and FormActivate fills one of them:
    // the picture when title.bmp exists, otherwise the script's text with this label hidden.
    title = new QLabel(this);
    title->setGeometry(24, 24, 385, 145);
    title->setScaledContents(true);
    Label4 = new QLabel(this);
    // The title is script text: shown as it is, never as markup.
    Label4->setTextFormat(Qt::PlainText);
    Label4->setGeometry(40, 56, 353, 97);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setFont(win::DesignFont("Times New Roman", 33, {.bold = true, .italic = true}));
    PaintText(Label4, Qt::white);

    Label1 = WhiteLabel("Source Directory", 64, 192, this);
    s = Field("s", 208, this);
    SpeedButton1 = BrowseButton(200, this);
    Label3 = WhiteLabel("Destination Directory", 64, 240, this);
    d = Field("d", 256, this);
    SpeedButton3 = BrowseButton(248, this);
    Label2 = WhiteLabel("Start Menu Folder", 64, 280, this);
    smenu = new QComboBox(this);
    smenu->setEditable(true);
    // Without this, pressing Enter would add the typed name to the list, which is meant to show
    // the folders found on disk.
    smenu->setInsertPolicy(QComboBox::NoInsert);
    smenu->setGeometry(64, 296, 265, 21);
    PaintText(smenu, Qt::black, Qt::white);
    Button3 = PushButton("About", 8, this);
    Button2 = PushButton("Install", 248, this);
    Button1 = PushButton("Exit", 344, this);
    StatusBar1 = new QStatusBar(this);
    // A bar of its own over the background picture, not just a size grip.
    StatusBar1->setAutoFillBackground(true);

    // Never shown: FormActivate uses it to read the subfolder names that fill the combo box.
    smenubox = new win::DirectoryEntryList(this);
    smenubox->hide();
    var1 = new QLabel(this);
    var1->setTextFormat(Qt::PlainText);
    var1->hide();

    setTabOrder(s, d);
    setTabOrder(d, Button2);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, smenu);
    setTabOrder(smenu, Button3);

    win::ConnectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    win::ConnectHandler(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    win::ConnectHandler(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    win::ConnectHandler(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    CentreOnScreen();
}

// The other windows are built after this one and two of them take it as an argument, so they
// cannot be passed to the constructor. The pointers are not owned, and the commands use them
// without a null check.
void Tmain::SetWindows(TOpen& open, Tcopyfiles& copyfiles, Tefolder& efolder, TAboutBox& aboutBox) {
    Open_ = &open;
    copyfiles_ = &copyfiles;
    efolder_ = &efolder;
    AboutBox_ = &aboutBox;
}

void Tmain::resizeEvent(QResizeEvent* event) {
    win::Form::resizeEvent(event);
    // The background fills the client area; the status bar runs along the
    // bottom.
    Image1->setGeometry(rect());
    // The bar is placed by hand, outside any layout. With a client height of 350 it starts at 331
    // and ends at the bottom edge.
    StatusBar1->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
}

// The order matters: the script is loaded and checked before its lines are read for the title, the
// destination and the group folder. If a step raises, the controls after it keep what they held
// before.
void Tmain::FormActivate() {
    // The script's full path, so that every message names the file tried.
    const std::string source = win::RequireCurrentDirectory(255);
    scriptPath_ = SetupScriptPath(source);
    ini.loadFromFile(scriptPath_);
    RequireSetupScript(ini, scriptPath_);
    if (win::FileExists(TitlePictureName)) {
        LoadTitle();
    } else {
        title->hide();
        Label4->setText(win::ToQt(ini.at(2)));
    }
    s->setText(win::ToQt(source));
    d->setText(win::ToQt(DefaultDestination(ini)));
    const std::string windowsDirectory = win::RequireWindowsDirectory(144);
    smenubox->SetDirectory(StartMenuProgramsFolder(windowsDirectory));
    // Cleared first so that a repeated fill does not list the folders twice.
    smenu->clear();
    for (const std::string& folder : smenubox->SubfolderNames())
        smenu->addItem(win::ToQt(folder));
    // Must follow the addItem calls: adding the first item to an empty combo box selects it and
    // puts its name in the edit field, which would overwrite the script's folder.
    smenu->setEditText(win::ToQt(ini.at(1)));
}

void Tmain::LoadTitle() {
    const auto host = win::ToHostPath(TitlePictureName);
    QImage picture;
    // A path without a host form and a file that does not decode as BMP end in the same message.
    // The format is given explicitly, so it is not guessed from the content.
    if (!host || !picture.load(QString::fromStdString(host->string()), "BMP"))
        throw win::Failure("Bitmap image is not valid");
    title->setPixmap(QPixmap::fromImage(picture));
}

// The tests come before ReplaceStartMenuFolder and hide, so an early return or a raised failure
// leaves ini unchanged and the window open for another try.
void Tmain::Button2Click() {
    std::string folder = win::FromQt(smenu->currentText());
    if (folder.empty()) {
        efolder_->ShowModal();
        return;
    }
    // Program Manager and the uninstall log must mean the same names.
    if (const std::string message = StartMenuFolderMessage(folder); !message.empty()) {
        ShowSetupMessage(this, message);
        return;
    }
    RequireSetupScript(ini, scriptPath_);
    RequireUsableTitle(ini);
    RefuseWritingIntoSource(
        ini, {win::FromQt(s->text()), win::FromQt(d->text()), win::RequireWindowsDirectory(144)},
        folder);
    // Has to happen before the copy window is shown, since its activation hands ini to the install
    // run. The name is moved from here, so this is its last use.
    ReplaceStartMenuFolder(ini, std::move(folder));
    hide();
    // Blocks until the copy window is closed. That window catches a failed run itself, so the
    // lines below close this one after a failure as well as after a success.
    copyfiles_->ShowModal();
    show();
    Button2->hide();
    close();
}

void Tmain::Button1Click() {
    close();
}

void Tmain::Button3Click() {
    AboutBox_->ShowModal();
}

void Tmain::SpeedButton1Click() {
    // Set before ShowModal because the picker reads this label each time it is activated.
    var1->setText(win::ToQt(PreselectedDrive(win::FromQt(s->text()))));
    hide();
    Open_->ShowModal();
    show();
    // After Cancel the picker's var1 holds "c" and the field keeps its text.
    if (PickerSelected(win::FromQt(Open_->var1->text())))
        s->setText(win::ToQt(Open_->dir->Directory()));
}

void Tmain::SpeedButton3Click() {
    const std::string destination = win::FromQt(d->text());
    var1->setText(win::ToQt(PreselectedDrive(destination)));
    // With an empty destination field the list stays at the folder it last showed.
    if (!destination.empty())
        Open_->dir->SetDirectory(DestinationBrowseStart);
    hide();
    Open_->ShowModal();
    show();
    if (PickerSelected(win::FromQt(Open_->var1->text())))
        d->setText(win::ToQt(DestinationInFolder(Open_->dir->Directory(), ini.at(0))));
}
