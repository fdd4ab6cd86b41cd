/*
 * Builds the dialog that asks what to do with a recorded setup and returns the answer. Ask fills
 * the controls through Put, which also presets answer_ to the offer's default, then blocks in
 * ShowModal; a button stores its own answer through Answered and closes the window. The program
 * list has its own mouse handling, and its selection can still be read through PickedProgram after
 * the window has closed.
 */
#include "launcher/windows/setup_summary.h"

#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

ProgramPickList::ProgramPickList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ProgramPickList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (!itemAt(event->position().toPoint())) {
        // A press on blank space drops both the selected row and the current one, so PickedProgram
        // then finds nothing.
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QListWidget::mousePressEvent(event);
}

void ProgramPickList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a quick pair here, so it follows the same rules: it picks a
    // row or clears the pick.
    mousePressEvent(event);
}

void ProgramPickList::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with a button held picks nothing more than the press did.
    event->ignore();
}

Tsetupsummary::Tsetupsummary() {
    setWindowTitle("Setup Recorded");
    SetFrame(Frame::Dialog, false);
    SetClientSize(336, 264);
    setFont(win::DesignFont("MS Sans Serif", 11));

    heading = new QLabel(this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(win::DesignFont("MS Sans Serif", 11, {.bold = true}));
    heading->setGeometry(8, 8, 320, 17);
    summary = new QLabel(this);
    summary->setTextFormat(Qt::PlainText);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary->setWordWrap(true);
    summary->setGeometry(8, 30, 320, 106);
    pickLabel = new QLabel("Select the new RUN file, if you want one:", this);
    pickLabel->setTextFormat(Qt::PlainText);
    pickLabel->setGeometry(8, 140, 320, 13);
    programs = new ProgramPickList(this);
    programs->setGeometry(8, 156, 320, 68);
    keep = win::NewButton("Keep", {176, 232, 73, 25}, this);
    undo = win::NewButton("Undo", {255, 232, 73, 25}, this);

    win::ConnectHandler(keep, &QPushButton::clicked, this, [this] { Answered(SetupAnswer::Keep); });
    win::ConnectHandler(undo, &QPushButton::clicked, this, [this] { Answered(SetupAnswer::Undo); });
    CentreOnScreen();
}

void Tsetupsummary::Put(const SetupOffer& offer) {
    heading->setText(win::ToQt(offer.heading));
    QStringList lines;
    for (const std::string& line : offer.summary)
        lines << win::ToQt(line);
    summary->setText(lines.join('\n'));
    programs->clear();
    for (const std::string& program : offer.runCandidates)
        programs->addItem(win::ToQt(program));
    const bool offersRun = !offer.runCandidates.empty();
    pickLabel->setVisible(offersRun);
    programs->setVisible(offersRun);
    // Closing the window without a button leaves this value as the answer; unless it were set for
    // each offer, the previous answer would remain.
    answer_ = offer.defaultAnswer;
    QPushButton* const first = offer.defaultAnswer == SetupAnswer::Undo ? undo : keep;
    QPushButton* const second = first == keep ? undo : keep;
    second->setDefault(false);
    first->setDefault(true);
    first->setFocus();
}

SetupAnswer Tsetupsummary::Ask(const SetupOffer& offer) {
    Put(offer);
    ShowModal();
    return answer_;
}

std::optional<std::string> Tsetupsummary::PickedProgram() const {
    const QList<QListWidgetItem*> picked = programs->selectedItems();
    // isHidden tells whether Put hid the list itself; isVisible would also be false once the
    // window has closed, and the pick would be lost.
    if (picked.isEmpty() || programs->isHidden())
        return std::nullopt;
    return win::FromQt(picked.front()->text());
}

void Tsetupsummary::Answered(SetupAnswer answer) {
    // Stored before closing, since Ask reads it as soon as ShowModal returns.
    answer_ = answer;
    close();
}
