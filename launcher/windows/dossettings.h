#pragma once
// "DOS Settings": a DOS entry's own DOSBox settings, one row each, with the
// value every DOS program gets beside the entry's own, which the user edits
// (an empty value: none of its own). The setting name of the empty rows at
// the end can be typed for any other DOSBox setting. Save closes it with the
// settings (or names the first one DOSBox cannot take, and stays open);
// Cancel closes it with nothing. It changes nothing itself.

#include "launcher/logic/settings_form.h"
#include "platform/ui/form.h"

#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

class Tdossettings : public win::Form {
    Q_OBJECT
  public:
    Tdossettings();

    // Shows the window modally for the entry of that name; the settings
    // saved, or none after Cancel.
    std::optional<DosSettings> ShowSettings(const std::string& entryName, const DosSettings& own,
                                            const DosSettings& common);

    QLabel* Label1;
    QTableWidget* grid;
    QPushButton* save;
    QPushButton* cancel;

  private:
    void saveClick();
    std::vector<SettingRow> Rows() const;

    std::optional<DosSettings> saved_;
};
