// The baseline for a window of many icons: a plain icon-mode QListView over
// the names of the files in FOLDER, read and sorted as a group window's
// items are, each with one shared icon, in a window titled "Baseline" of
// Program Manager's default size.
//
//   bench_list_view_window FOLDER

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QListView>
#include <QPixmap>
#include <utility>

namespace {

class Items : public QAbstractListModel {
  public:
    explicit Items(QStringList names) : names_(std::move(names)) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkBlue);
        icon_ = QIcon(pixmap);
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return names_[index.row()];
        if (role == Qt::DecorationRole)
            return icon_;
        return {};
    }

  private:
    QStringList names_;
    QIcon icon_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    names.sort(Qt::CaseInsensitive);
    for (QString& name : names)
        name.chop(name.size() - name.lastIndexOf('.'));
    Items items(std::move(names));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setUniformItemSizes(true);
    view.setModel(&items);
    view.setWindowTitle("Baseline");
    view.resize(560, 400);
    view.show();
    return QApplication::exec();
}
