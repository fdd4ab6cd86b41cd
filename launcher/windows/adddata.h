#pragma once
// The entry editor "Data Entry": an entry's name, RUN file and SETUP file
// and its kind. Save closes it with what the boxes hold (or names the
// missing boxes through the missing-field window); a double click in the RUN
// or SETUP box browses for a file. It gives its caller what was saved and
// changes nothing else.

#include "launcher/logic/entry_editor.h"
#include "platform/ui/form.h"

#include <QString>
#include <optional>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class Toops;

class Tadddata : public win::Form {
    Q_OBJECT
  public:
    Tadddata();

    void SetWindows(Toops& oops);
    // Shows the editor modally with these texts and kind in its boxes.
    EditorOutcome ShowEditor(const EditorFields& opening);
    // What the boxes hold.
    EditorFields Fields() const;

    QLabel* Label1;
    QLineEdit* aname;
    QLabel* Label2;
    QLineEdit* arun;
    QLabel* Label3;
    QLineEdit* asetup;
    QCheckBox* winprog;
    QPushButton* save;
    QPushButton* cancel;
    // Qt's own file dialog (not the desktop's), the same for both boxes, so
    // that it opens on the file last picked.
    QFileDialog* openit;

  protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void saveClick();
    void cancelClick();
    // arunDblClick and asetupDblClick.
    void Browse(QLineEdit* box);
    // The refusal of the first box whose text holds a character that the
    // catalogue's code page cannot hold (it would be saved as "?").
    std::optional<QString> UnconvertibleRefusal() const;

    Toops* oops_ = nullptr;
    EditorOutcome outcome_;
};
