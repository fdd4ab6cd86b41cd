#pragma once
// The drive box: a drop-down list of the drives of the drives file ("c:",
// "z:", ...). Choosing a drive, by hand or by SetDrive, raises DriveChanged
// only when the drive differs from the one shown.

#include <QComboBox>

namespace win {

class DriveBox : public QComboBox {
    Q_OBJECT
  public:
    // Shows the drive of the program's current directory.
    explicit DriveBox(QWidget* parent = nullptr);

    // The drive shown, lower case; 0 when none is.
    char Drive() const { return drive_; }
    // When the letter differs from the drive shown (without regard to case)
    // and names a drive of the drives file: rebuilds the list, selects that
    // drive and raises DriveChanged. Anything else changes nothing.
    void SetDrive(char letter);

  signals:
    void DriveChanged();

  private:
    void Rebuild();
    void Select(char letter);

    char drive_ = 0;
};

} // namespace win
