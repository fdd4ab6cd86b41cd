/*
 * Lets the user edit one entry's DOSBox settings in a three-column grid and hands the result back
 * as a value. ShowSettings fills the grid and waits in ShowModal, while the Save handler reads the
 * cells through Rows and has ReadSettingRows judge them. Accepted settings travel back through
 * saved_, the only link between that handler and the waiting ShowSettings.
 */
#include "launcher/windows/dossettings.h"

#include "launcher/windows/message_box.h"
#include "platform/ui/fixed_controls.h"
#include "platform/ui/fonts.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The values are the grid's column indexes and follow the order of the header labels.
enum Column { kName, kCommon, kOwn };

// Only the editable bit changes, so a read-only cell can still be selected. The item has no owner
// until the grid takes it in setItem.
QTableWidgetItem* Cell(const std::string& text, bool editable) {
    auto* item = new QTableWidgetItem(win::ToQt(text));
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                            : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

Tdossettings::Tdossettings() : win::Form(Activation::EachShowing) {
    setObjectName("dossettings");
    setWindowTitle("DOS Settings");
    SetFrame(Frame::Dialog, false);
    SetClientSize(366, 252);
    setFont(win::DesignFont("MS Sans Serif", 11));

    Label1 = win::NewText("", 8, 8, this);
    Label1->setGeometry(8, 8, 353, 13);
    grid = new QTableWidget(0, 3, this);
    grid->setGeometry(8, 28, 353, 193);
    grid->setHorizontalHeaderLabels({"Setting", "Common", "Own"});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setColumnWidth(kName, 137);
    grid->setColumnWidth(kCommon, 97);
    grid->horizontalHeader()->setStretchLastSection(true);
    save = win::NewButton("Save", {240, 228, 57, 17}, this);
    cancel = win::NewButton("Cancel", {304, 228, 57, 17}, this);

    win::ConnectHandler(save, &QPushButton::clicked, this, [this] { saveClick(); });
    win::ConnectHandler(cancel, &QPushButton::clicked, this, [this] { hide(); });
    CentreOnScreen();
}

std::optional<DosSettings> Tdossettings::ShowSettings(const std::string& entryName,
                                                      const DosSettings& own,
                                                      const DosSettings& common) {
    Label1->setText("DOSBox settings of " + win::ToQt(entryName));
    const std::vector<SettingRow> rows = SettingRowsOf(own, common);
    // Going through zero rows discards the items left from the previous showing.
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const SettingRow& setting = rows[static_cast<std::size_t>(row)];
        // Only a row for a new setting takes a name.
        grid->setItem(row, kName, Cell(setting.name, setting.name.empty()));
        grid->setItem(row, kCommon, Cell(setting.common, false));
        grid->setItem(row, kOwn, Cell(setting.own, true));
    }
    // Cleared before the window opens, so Cancel cannot return what an earlier Save stored.
    saved_.reset();
    ShowModal();
    return saved_;
}

std::vector<SettingRow> Tdossettings::Rows() const {
    std::vector<SettingRow> rows;
    // A cell without an item reads as empty, and so does one that holds only blanks.
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? win::FromQt(item->text().trimmed()) : std::string();
    };
    for (int row = 0; row < grid->rowCount(); ++row)
        rows.push_back({text(row, kName), text(row, kCommon), text(row, kOwn)});
    return rows;
}

void Tdossettings::saveClick() {
    // A cell still being edited counts with what it holds.
    if (QWidget* editor = grid->focusWidget(); editor && editor != grid)
        grid->setFocus();
    // Read after the focus has moved, because that closes the open cell editor and puts its text
    // into the item.
    ReadRows read = ReadSettingRows(Rows());
    if (read.refusal) {
        ShowWarning(this, *read.refusal);
        return;
    }
    saved_ = std::move(read.settings);
    hide();
}
