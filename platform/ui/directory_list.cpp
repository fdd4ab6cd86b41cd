/*
 * Makes folders current and shows one as a column of indented rows. Opening a row and changing
 * drive both go through SetDirectory, which enters the folder, stores its path, rebuilds the rows
 * with Show and then emits DirectoryChanged. Each row carries its full path, so opening it needs
 * no parsing of its text. The constructor fills the list directly, without the signal.
 */
#include "platform/ui/directory_list.h"

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/ui/directory_entry_list.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QKeyEvent>
#include <algorithm>
#include <cctype>

namespace win {
namespace {

// Rows keep the full path of the folder they stand for.
constexpr int PathRole = Qt::UserRole;
// Deep enough for any path the platform can hold.
constexpr std::size_t PathBufferSize = 4096;

bool SameDrive(char a, char b) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// "C:\" for C:\GAMES\SUB, the root as the path writes it.
std::string RootOf(const std::string& full) {
    return full.substr(0, 3);
}

} // namespace

EnteredFolder EnterFolder(std::string_view folder) {
    const auto full = GetFullPathNameA(folder);
    // The order matters: the current directory changes only once the folder is known to exist.
    if (!full || !DirectoryExists(*full) || !SetCurrentDirectoryA(*full))
        throw Failure("Cannot enter folder " + std::string(folder));
    std::string path = GetCurrentDirectoryA(PathBufferSize).value_or(*full);
    auto entries = ListDirectoryEntries(path);
    if (!entries)
        throw Failure("Cannot read folder " + std::string(folder));
    return {std::move(path), std::move(*entries)};
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    // Connected before the early return below, so rows respond even if the list starts empty.
    ConnectHandler(this, &QListWidget::itemDoubleClicked, this,
                   [this](QListWidgetItem* row) { OpenRow(row); });
    const auto current = GetCurrentDirectoryA(PathBufferSize);
    if (!current)
        return;
    if (auto entries = ListDirectoryEntries(*current)) {
        directory_ = *current;
        Show(directory_, SubfolderNames(*entries));
    }
}

void DirectoryList::SetDirectory(std::string_view folder) {
    // A throw here leaves the stored folder and the rows untouched, and no signal goes out.
    EnteredFolder entered = EnterFolder(folder);
    directory_ = std::move(entered.path);
    Show(directory_, SubfolderNames(entered.entries));
    emit DirectoryChanged();
}

char DirectoryList::Drive() const {
    return directory_.empty() ? 0 : directory_.front();
}

void DirectoryList::SetDrive(char letter) {
    // With no folder yet Drive() is 0, which matches no letter, so the move goes ahead.
    if (SameDrive(letter, Drive()))
        return;
    SetDirectory(GetDriveCurrentDirectory(letter));
}

void DirectoryList::Show(std::string_view folder, const std::vector<std::string>& subfolders) {
    clear();
    const std::string full(folder);
    const std::string root = RootOf(full);
    auto addRow = [this](int depth, const std::string& name, const std::string& path) {
        auto* row = new QListWidgetItem(QString(depth * 2, ' ') + ToQt(name), this);
        row->setData(PathRole, ToQt(path));
        return row;
    };

    // The path from the root down, one row a level; the last is the folder.
    QListWidgetItem* current = addRow(0, root, root);
    std::string path = root;
    int depth = 0;
    std::size_t start = root.size();
    while (start < full.size()) {
        // For C:\GAMES\SUB, start and end run 3 to 8, then 9 to 12; min turns "not found" into the
        // length, and start 13 ends the loop.
        const std::size_t end = std::min(full.find('\\', start), full.size());
        const std::string name = full.substr(start, end - start);
        path += (path.back() == '\\' ? "" : "\\") + name;
        current = addRow(++depth, name, path);
        start = end + 1;
    }
    for (const std::string& name : subfolders)
        addRow(depth + 1, name, path + (path.back() == '\\' ? "" : "\\") + name);
    setCurrentItem(current);
}

void DirectoryList::OpenRow(const QListWidgetItem* row) {
    // Show deletes the row during this call, so its path is taken out first.
    if (row)
        SetDirectory(FromQt(row->data(PathRole).toString()));
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    // Enter stops here, so a surrounding dialog does not press its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        RunHandler([this] { OpenRow(currentItem()); });
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace win
