#include "platform/ui/drive_sidebar.h"

#include "platform/drives.h"
#include "platform/ui/qt_text.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QUrl>

namespace win {

void ShowDrivesAtTheSide(QFileDialog& dialog) {
    QList<QUrl> places;
    QStringList letters;
    for (const Drive& drive : GetDrives()) {
        places << QUrl::fromLocalFile(QFile::decodeName(drive.host.c_str()));
        letters << win::ToQt(std::string{drive.letter, ':', '\\'});
    }
    dialog.setSidebarUrls(places);
    // The side list names each place after its folder, and names it so again
    // whenever the folder's details change: the letters are put back then.
    auto* side = dialog.findChild<QListView*>("sidebar");
    if (!side)
        return;
    QAbstractItemModel* model = side->model();
    const auto nameByLetters = [model, letters] {
        for (int row = 0; row < model->rowCount() && row < letters.size(); ++row) {
            const QModelIndex place = model->index(row, 0);
            if (place.data().toString() != letters[row])
                model->setData(place, letters[row], Qt::DisplayRole);
        }
    };
    nameByLetters();
    QObject::disconnect(model, &QAbstractItemModel::dataChanged, &dialog, nullptr);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, nameByLetters);
}

} // namespace win
