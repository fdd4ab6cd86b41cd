#include "remove/windows/main_form.h"

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"
#include "remove/logic/install_folder.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The background artwork: a dusk sky with a darker band along the foot.
QPixmap BackgroundPicture() {
    QImage picture(422, 138, QImage::Format_RGB888);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0.0, QColor(16, 24, 72));
    sky.setColorAt(0.7, QColor(64, 40, 120));
    sky.setColorAt(1.0, QColor(150, 70, 90));
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(QRect(0, 118, picture.width(), 20), QColor(24, 16, 40));
    return QPixmap::fromImage(picture);
}

// Asks whether the files and folders that the installation did not put
// into its directory are to be deleted with it. No keeps them: the
// directory then goes only when it is empty.
uninstall::LeftoverAnswer AskAboutLeftovers(QWidget* parent, const std::string& installDir,
                                            const uninstall::Leftovers& leftovers) {
    QMessageBox box(QMessageBox::Question, parent->windowTitle(),
                    win::ToQt(uninstall::LeftoversQuestion(installDir, leftovers)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? uninstall::LeftoverAnswer::Delete
                                          : uninstall::LeftoverAnswer::Keep;
}

// Says why the directory, or what lies behind it, stays.
void ShowNotice(QWidget* parent, const std::string& notice) {
    QMessageBox box(QMessageBox::Information, parent->windowTitle(), win::ToQt(notice),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TMain::TMain()
    : Image1(new QLabel(this)), Label1(new QLabel(this)), Button1(new QPushButton(this)),
      Button2(new QPushButton(this)) {
    setObjectName("Main");
    setWindowTitle("Uninstall");
    setFont(win::DesignFont("MS Sans Serif", 11));
    SetFrame(Frame::Sizeable, false);
    SetOuterSize(436, 150);
    CentreOnScreen();

    Image1->setObjectName("Image1");
    Image1->setPixmap(BackgroundPicture());
    Image1->setScaledContents(true);
    Image1->setGeometry(rect());

    Label1->setObjectName("Label1");
    // The title comes from the log: shown as it is, never as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(40, 32, 353, 41);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(win::DesignFont("Vogue", 27, {.bold = true}));
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label1->setText("Uninstalling");

    Button1->setObjectName("Button1");
    Button1->setGeometry(256, 88, 75, 25);
    Button1->setText("Uninstall");
    Button2->setObjectName("Button2");
    Button2->setGeometry(344, 88, 75, 25);
    Button2->setText("Exit");
    setTabOrder(Button1, Button2);
    Button1->setFocus();

    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    win::ConnectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TMain::FormActivate() {
    if (!win::FileExists(uninstall::kLogName)) {
        close();
        return;
    }
    un.loadFromFile(uninstall::kLogName);
    Label1->setText(win::ToQt(un.at(0)));
}

void TMain::resizeEvent(QResizeEvent* event) {
    win::Form::resizeEvent(event);
    Image1->setGeometry(rect());
}

void TMain::Button1Click() {
    // Closing the main window asks the program to end once this command has
    // returned (after any error box it shows); every step below still runs.
    if (win::FileExists(uninstall::kLogName))
        close();
    const std::string installDir = win::RequireCurrentDirectory(255);
    // An unsafe log is refused before anything is asked.
    uninstall::RequireSafeLog(un);
    const uninstall::InstallFolderPlan plan = uninstall::PlanInstallFolder(un, installDir);
    auto answer = uninstall::LeftoverAnswer::Keep;
    if (plan.AsksAboutLeftovers())
        answer = AskAboutLeftovers(this, installDir, plan.leftovers);
    else if (const std::string notice = plan.Notice(); !notice.empty())
        ShowNotice(this, notice);
    for (const std::string& message :
         uninstall::Uninstall(un, batfile, plan.ScriptFolder(installDir), plan.Removal(answer)))
        ShowNotice(this, message + '.');
    // The removed group leaves the desktop's menu with it.
    progman::UpdateDesktopMenu(win::DesktopMenuScope::ChangedGroups);
    close();
}

void TMain::Button2Click() {
    close();
}
