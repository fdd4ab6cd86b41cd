/*
 * Asks the user for names, properties and command lines through one shared form class. Each Ask
 * function builds a FieldsDialog on the stack, adds any extra controls, runs it, and reads the
 * answers while the dialog still exists. Anything but acceptance gives nullopt, so a caller can
 * tell a cancelled dialog from an empty answer.
 */
#include "platform/progman/progman_dialogs.h"

#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

namespace progman {
namespace {

// One row of the form: the name the edit can be found by, the label with its '&' shortcut letter,
// and the text shown at first.
struct Field {
    const char* objectName;
    const char* label;
    std::string value;
};

// A modal form: a labelled one-line field for each of `fields`, then OK and
// Cancel. Extra controls may be added to its layout before it runs.
class FieldsDialog : public QDialog {
  public:
    // The widgets and the inner layout end up owned by the dialog through its layout, so the raw
    // pointers kept here need no deleting.
    FieldsDialog(QWidget* parent, const char* title, const std::vector<Field>& fields)
        : QDialog(parent), form_(new QFormLayout) {
        setWindowTitle(title);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form_);
        for (const Field& field : fields) {
            auto* edit = new QLineEdit(win::ToQt(field.value));
            edit->setObjectName(field.objectName);
            edit->setMinimumWidth(260);
            auto* label = new QLabel(field.label);
            label->setTextFormat(Qt::PlainText);
            // The buddy is what makes the label's '&' letter move the focus to the edit.
            label->setBuddy(edit);
            form_->addRow(label, edit);
            edits_.push_back(edit);
        }
        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons_);
    }

    // The index is the field's place in the constructor's list and must be below its length, as
    // nothing checks it.
    std::string Value(std::size_t index) const { return win::FromQt(edits_[index]->text()); }
    void AddRow(QWidget* widget) { form_->addRow(widget); }

  private:
    QFormLayout* form_;
    QDialogButtonBox* buttons_;
    std::vector<QLineEdit*> edits_;
};

} // namespace

std::optional<NewKind> AskNewKind(QWidget* parent, bool itemPossible) {
    // No text fields here: the form holds just the two radio buttons added below.
    FieldsDialog dialog(parent, "New Program Object", {});
    auto* group = new QRadioButton("Program &Group");
    group->setObjectName("group");
    auto* item = new QRadioButton("Program &Item");
    item->setObjectName("item");
    // Without a group to hold it an item cannot be chosen, so the choice then starts on the group
    // instead.
    item->setEnabled(itemPossible);
    (itemPossible ? item : group)->setChecked(true);
    // Radio buttons exclude each other only under one parent, which adding both to the same form
    // gives them.
    dialog.AddRow(group);
    dialog.AddRow(item);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return item->isChecked() ? NewKind::Item : NewKind::Group;
}

std::optional<ItemProperties> AskItemProperties(QWidget* parent, const ItemProperties& shown) {
    FieldsDialog dialog(parent, "Program Item Properties",
                        {{"description", "&Description:", shown.description},
                         {"commandLine", "&Command Line:", shown.commandLine},
                         {"workingDirectory", "&Working Directory:", shown.workingDirectory}});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The numbers follow the order of the fields above, so a field moved or inserted there must be
    // matched here.
    return ItemProperties{dialog.Value(0), dialog.Value(1), dialog.Value(2)};
}

std::optional<std::string> AskGroupName(QWidget* parent, const std::string& shown) {
    FieldsDialog dialog(parent, "Program Group Properties",
                        {{"description", "&Description:", shown}});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Value(0);
}

std::optional<RunRequest> AskRun(QWidget* parent) {
    FieldsDialog dialog(parent, "Run", {{"commandLine", "&Command Line:", {}}});
    auto* minimized = new QCheckBox("Run &Minimized");
    minimized->setObjectName("minimized");
    dialog.AddRow(minimized);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The check box belongs to the dialog, so its state is copied out before the dialog goes at
    // the return.
    return RunRequest{dialog.Value(0), minimized->isChecked()};
}

} // namespace progman
