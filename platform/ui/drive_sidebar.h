#pragma once
// The places at the side of Qt's own file dialog: the drives, shown by their
// letters ("C:\", "D:\", ...) instead of the host folders behind them, so that
// a user picks files the way the programs will name them.

class QFileDialog;

namespace win {

// Puts the drives of the drives file, in letter order, into the dialog's
// side list; a click on one opens that drive's folder.
void ShowDrivesAtTheSide(QFileDialog& dialog);

} // namespace win
