// The launcher's message boxes as the user reads them: a path in a message
// stays whole on one line.

#include "launcher/logic/launcher_files.h"
#include "launcher/windows/message_box.h"
#include "tests/support/modal.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The lines a label shows its text in, laid out at the label's width as its
// word wrap does.
QStringList ShownLines(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

class BackupMessageBox : public testing::TestWithParam<const char*> {};

TEST_P(BackupMessageBox, ShowsThePathOnALineOfItsOwn) {
    const std::string path = GetParam();
    QStringList lines;
    WhenModalShows([&](QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->text().contains("damaged"))
                lines = ShownLines(*label);
        AcceptMessageBox(window);
    });
    ShowWarning(nullptr, BackupMessage(path));
    EXPECT_TRUE(lines.contains(QString::fromStdString(path))) << lines.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, BackupMessageBox,
                         testing::Values("C:\\WINDOWS\\games.ini.bak",
                                         "C:\\WINDOWS\\LAUNCHER\\CATALOGS\\games.ini.bak"));

} // namespace
