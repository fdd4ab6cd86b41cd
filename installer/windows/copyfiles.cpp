#include "installer/windows/copyfiles.h"

#include "installer/logic/program_group.h"
#include "installer/windows/main_window.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <algorithm>

Tcopyfiles::Tcopyfiles(Tmain& main) : main_(main) {
    setWindowTitle("Installing");
    SetFrame(Frame::Dialog, true);
    SetClientSize(418, 57);
    CentreOnScreen();
    setFont(win::DesignFont("MS Sans Serif", 13));

    Label1 = new QLabel(this);
    // The status shows script lines: as they are, never as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(win::DesignFont("MS Sans Serif", 13, {.bold = true}));
    Label1->move(8, 16);

    progress = new QProgressBar(this);
    progress->setGeometry(8, 32, 313, 17);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);

    Button1 = new QPushButton("Done", this);
    Button1->setGeometry(336, 24, 75, 25);
    win::ConnectHandler(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Three of the fields are hidden and two lie below the client area: the
    // user sees none of them.
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    for (QLineEdit* hidden : {Edit1, Edit2, Edit3})
        hidden->hide();
    Edit4->setGeometry(8, 64, 121, 21);
    Edit5->setGeometry(136, 64, 121, 21);
}

void Tcopyfiles::FormActivate() {
    // The controls show the run's last state however it ends, a failure
    // included.
    const auto showLast = qScopeGuard([this] { ShowPending(); });
    InstallRun run(main_.ini, win::FromQt(main_.s->text()), win::FromQt(main_.d->text()), un, *this,
                   timings);
    try {
        run.Perform();
    } catch (const std::exception& failure) {
        ShowPending();
        win::ShowFailure(failure.what());
        if (AskToUndo())
            ReportUndo(run.Undo());
        return;
    }
    // The new group shows in the desktop's menu without waiting for Program
    // Manager to look at the disk.
    progman::UpdateDesktopMenu(win::DesktopMenuScope::ChangedGroups);
}

bool Tcopyfiles::AskToUndo() {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    "The installation did not finish. Undo what it has done so far?",
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("undoQuestion");
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Tcopyfiles::ReportUndo(const std::vector<std::string>& stayed) {
    std::string text = "Everything the installation had done is undone.";
    if (!stayed.empty()) {
        text = "These could not be undone:";
        for (const std::string& path : stayed)
            text += "\n" + path;
    }
    ShowMessage(text);
}

void Tcopyfiles::Button1Click() {
    close();
}

// The status and the position are kept until the window is painted: the
// controls cost a text layout each time they change, and between two paints
// no one sees them.
void Tcopyfiles::SetStatus(const std::string& text) {
    pendingStatus_ = text;
}

void Tcopyfiles::SetProgress(int position) {
    pendingProgress_ = position;
}

void Tcopyfiles::ShowPending() {
    if (pendingStatus_) {
        Label1->setText(win::ToQt(*pendingStatus_));
        Label1->adjustSize();
    }
    if (pendingProgress_)
        progress->setValue(*pendingProgress_);
    pendingStatus_.reset();
    pendingProgress_.reset();
}

// A synchronous paint of the whole window; unlike processing events, it
// handles no input, so nothing the user does interrupts the run.
void Tcopyfiles::RepaintNow() {
    ShowPending();
    repaint();
    sincePaint_.start();
}

// The screen shows no more than one frame: a paint sooner than that after
// the last one would never be seen.
void Tcopyfiles::RepaintWithinFrame() {
    const QScreen* shownOn = screen();
    const double framesPerSecond = shownOn ? shownOn->refreshRate() : 60.0;
    const auto frameNanoseconds = static_cast<qint64>(1e9 / std::max(framesPerSecond, 1.0));
    if (!sincePaint_.isValid() || sincePaint_.nsecsElapsed() >= frameNanoseconds)
        RepaintNow();
}

void Tcopyfiles::SetDoneVisible(bool visible) {
    Button1->setVisible(visible);
}

void Tcopyfiles::SetGroupFields(const ProgramGroupFields& fields) {
    Edit1->setText(win::ToQt(fields.Edit1));
    Edit2->setText(win::ToQt(fields.Edit2));
    Edit3->setText(win::ToQt(fields.Edit3));
    Edit4->setText(win::ToQt(fields.Edit4));
    Edit5->setText(win::ToQt(fields.Edit5));
}

void Tcopyfiles::ShowMessage(const std::string& text) {
    ShowPending();
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), win::ToQt(text),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
