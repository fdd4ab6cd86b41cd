#include "launcher/logic/catalogue.h"

#include "common/text_order.h"
#include "launcher/logic/record_line.h"
#include "platform/failure.h"

#include <algorithm>
#include <iterator>

namespace {

// Room for the entries that Add files into a list in place, so that a
// change seldom moves the whole list to a larger allocation.
std::size_t WithRoomToGrow(std::size_t count) {
    return count + count / 64 + 64;
}

// One kind's entries as met in the raw lines: names and record lines.
struct Gathered {
    std::vector<std::string> names;
    std::vector<std::string> records;

    // Sorts both by name into the catalogue's lists.
    void SortInto(std::vector<std::string>& nameList, std::vector<std::string>& recordList) {
        const std::vector<std::uint32_t> order =
            StableTextOrder(std::vector<std::string_view>(names.begin(), names.end()));
        nameList.clear();
        recordList.clear();
        nameList.reserve(WithRoomToGrow(order.size()));
        recordList.reserve(WithRoomToGrow(order.size()));
        for (const std::uint32_t i : order) {
            nameList.push_back(std::move(names[i]));
            recordList.push_back(std::move(records[i]));
        }
    }
};

} // namespace

std::optional<Catalogue::Fields> Catalogue::SettledFields(std::string_view record) {
    const std::size_t first = record.find(kFieldSeparator);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = record.find(kFieldSeparator, first + 1);
    if (second == std::string_view::npos ||
        record.find(kFieldSeparator, second + 1) != std::string_view::npos)
        return std::nullopt;
    const Fields fields{record.substr(0, first), record.substr(first + 1, second - first - 1),
                        record.substr(second + 1)};
    if (!fields.name.empty() && fields.name[0] >= 'a' && fields.name[0] <= 'z')
        return std::nullopt;
    return fields;
}

const std::vector<std::string>& Catalogue::templist() {
    mergerecords();
    return templist_;
}

std::vector<const std::string*> Catalogue::MergedOrder() const {
    // The DOS records first, then the Windows ones, as the list is filled.
    std::vector<const std::string*> keys;
    keys.reserve(dosdata_.size() + windata_.size());
    for (const std::string& record : dosdata_)
        keys.push_back(&record);
    for (const std::string& record : windata_)
        keys.push_back(&record);
    std::vector<std::string_view> texts;
    texts.reserve(keys.size());
    for (const std::string* record : keys)
        texts.emplace_back(*record);
    std::vector<const std::string*> merged;
    merged.reserve(keys.size());
    for (const std::uint32_t i : StableTextOrder(texts))
        merged.push_back(keys[i]);
    return merged;
}

void Catalogue::mergerecords() {
    if (templistCurrent_)
        return;
    templist_.clear();
    templist_.reserve(WithRoomToGrow(dosdata_.size() + windata_.size()));
    for (const std::string* record : MergedOrder())
        templist_.push_back(*record);
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
    // Made from the lists as loaded, the merged list shows whether a
    // rebuild would give them back unchanged; made after a change, it no
    // longer is the merged list of the lists as loaded.
    baseSettled_ = !ChangedSinceLoad() && rawdata.version() == loadedRaw_ && RawIsMergedList();
}

bool Catalogue::ChangedSinceLoad() const {
    return appended_ > 0 || !deletions_.empty();
}

bool Catalogue::RawIsMergedList() const {
    const std::vector<std::string>& lines = rawdata.lines();
    if (lines.size() != templist_.size() * 4)
        return false;
    for (std::size_t i = 0; i < templist_.size(); ++i) {
        const std::optional<Fields> fields = SettledFields(templist_[i]);
        if (!fields || lines[4 * i] != fields->name || lines[4 * i + 1] != fields->run ||
            lines[4 * i + 2] != fields->setup || lines[4 * i + 3] != " ")
            return false;
    }
    return true;
}

void Catalogue::PrepareSearch() {
    mergerecords();
    if (!searchIndexCurrent_) {
        searchIndex_ = launcher::SearchIndex(templist_);
        searchIndexCurrent_ = true;
    }
}

std::optional<std::size_t> Catalogue::FoundLine(std::string_view workingCopy) {
    PrepareSearch();
    return searchIndex_.FoundLine(workingCopy);
}

void Catalogue::rebuildraw() {
    // The merged order is walked where the records lie: the merged list
    // itself is made again anyway once the lists are loaded.
    const std::vector<const std::string*> merged =
        templistCurrent_ ? std::vector<const std::string*>{} : MergedOrder();
    const auto line = [&](std::size_t i) -> const std::string& {
        return templistCurrent_ ? templist_[i] : *merged[i];
    };
    const std::size_t count = templistCurrent_ ? templist_.size() : merged.size();
    std::vector<std::string> lines;
    lines.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        Record record = splitrecord(line(i));
        lines.push_back(capitalizefirst(std::move(record.name)));
        lines.push_back(std::move(record.run));
        lines.push_back(std::move(record.setup));
        lines.emplace_back(" ");
    }
    rawdata = LineList(std::move(lines));
}

void Catalogue::Rebuild() {
    if (!CanFileChanges()) {
        rebuildraw();
        loadlists();
        return;
    }
    if (!FileDeletions()) {
        templistCurrent_ = false;
        rebuildraw();
        loadlists();
        return;
    }
    FileAdditions();
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
    loadedRaw_ = rawdata.version();
}

bool Catalogue::CanFileChanges() const {
    // Each change filed moves the lists' lines after it once: many changes
    // at a time (an import) are cheaper sorted in by the whole rebuild.
    if (!baseSettled_ || rawdata.version() != loadedRaw_ ||
        appended_ + deletions_.size() > kMostChangesFiled)
        return false;
    // An added record whose split would move text between its fields (or
    // drop it) is filed by the whole rebuild.
    for (std::size_t i = dosdata_.size() - appended_; i < dosdata_.size(); ++i)
        if (!SettledFields(capitalizefirst(dosdata_[i])))
            return false;
    return true;
}

bool Catalogue::FileDeletions() {
    for (const Deletion& deletion : deletions_) {
        std::vector<std::string>& names = deletion.kind == EntryKind::Dos ? doslist_ : winlist_;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(deletion.position));
        // The records equal but for letter case stand in the merged list in
        // the order they have in their record list: the deleted one is the
        // same occurrence of its text among them.
        auto line = std::lower_bound(
            templist_.begin(), templist_.end(), deletion.record,
            [](const std::string& a, const std::string& b) { return TextLess(a, b); });
        for (std::size_t before = deletion.occurrence;; ++line) {
            if (line == templist_.end() || CompareText(*line, deletion.record) != 0)
                return false; // not the merged list of the lists as loaded after all
            if (*line == deletion.record && before-- == 0)
                break;
        }
        const auto at = static_cast<std::size_t>(line - templist_.begin());
        templist_.erase(line);
        rawdata.splice(4 * at, 4, {});
    }
    deletions_.clear();
    return true;
}

void Catalogue::FileAdditions() {
    std::vector<std::string> added(
        std::make_move_iterator(dosdata_.end() - static_cast<std::ptrdiff_t>(appended_)),
        std::make_move_iterator(dosdata_.end()));
    dosdata_.resize(dosdata_.size() - appended_);
    appended_ = 0;
    // Among lines equal to it, the rebuild's merge puts an added record after
    // the DOS records (and the records added before it) and before the
    // Windows records; equal lines are always of one kind. So a DOS record
    // goes after its equals and Windows records, taken last to first, before
    // theirs.
    std::vector<bool> windows;
    for (std::string& record : added) {
        record = capitalizefirst(std::move(record));
        windows.push_back(IsWindowsName(SettledFields(record)->name));
    }
    for (std::size_t i = 0; i < added.size(); ++i)
        if (!windows[i])
            FileAddition(std::move(added[i]));
    for (std::size_t i = added.size(); i-- > 0;)
        if (windows[i])
            FileAddition(std::move(added[i]));
}

void Catalogue::FileAddition(std::string record) {
    const Fields fields = *SettledFields(record);
    const bool windows = IsWindowsName(fields.name);
    const auto less = [](const std::string& a, const std::string& b) { return TextLess(a, b); };
    const auto line = windows ? std::lower_bound(templist_.begin(), templist_.end(), record, less)
                              : std::upper_bound(templist_.begin(), templist_.end(), record, less);
    const auto at = static_cast<std::size_t>(line - templist_.begin());
    rawdata.splice(
        4 * at, 0,
        {std::string(fields.name), std::string(fields.run), std::string(fields.setup), " "});

    // In a name list, the entries of equal names stand in the merged list's
    // order, which is their records' order: the record goes among them as
    // it went into the merged list.
    std::vector<std::string>& names = windows ? winlist_ : doslist_;
    std::vector<std::string>& records = windows ? windata_ : dosdata_;
    std::string name = windows ? droplast(fields.name, 1) : std::string(fields.name);
    const auto [first, last] = std::equal_range(names.begin(), names.end(), name, less);
    const auto from = records.begin() + (first - names.begin());
    const auto to = records.begin() + (last - names.begin());
    const auto place = windows ? std::lower_bound(from, to, record, less)
                               : std::upper_bound(from, to, record, less);
    names.insert(names.begin() + (place - records.begin()), std::move(name));
    records.insert(place, record);
    templist_.insert(templist_.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
}

void Catalogue::loadlists() {
    baseSettled_ = false;
    deletions_.clear();
    appended_ = 0;
    loadedRaw_ = kNoVersion; // until the lists are loaded whole
    Gathered dos;
    Gathered win;
    const std::vector<std::string>& lines = rawdata.lines();
    for (std::size_t group = 0; group < lines.size(); group += 4) {
        const std::string& name = lines[group];
        const std::string& run = rawdata.at(group + 1);
        const std::string& setup = rawdata.at(group + 2);
        Gathered& kind = IsWindowsName(name) ? win : dos;
        kind.names.push_back(IsWindowsName(name) ? droplast(name, 1) : name);
        kind.records.push_back(MakeRecordLine(name, run, setup));
    }
    dos.SortInto(doslist_, dosdata_);
    win.SortInto(winlist_, windata_);
    templistCurrent_ = false;
    loadedRaw_ = rawdata.version();
}

void Catalogue::addrecord(std::string recordLine) {
    dosdata_.push_back(std::move(recordLine));
    ++appended_;
    templistCurrent_ = false;
}

void Catalogue::deleterecord(EntryKind kind, std::size_t position) {
    std::vector<std::string>& records = kind == EntryKind::Dos ? dosdata_ : windata_;
    if (position >= records.size())
        throw win::Failure("List index out of bounds");
    const auto at = records.begin() + static_cast<std::ptrdiff_t>(position);
    if (kind == EntryKind::Dos && position >= records.size() - appended_) {
        --appended_;
    } else {
        // Which of the records with its very text it is, counted among those
        // equal to it but for letter case, which stand together before it.
        std::size_t occurrence = 0;
        for (auto before = at; before != records.begin() && CompareText(*(before - 1), *at) == 0;)
            occurrence += *--before == *at ? 1 : 0;
        deletions_.push_back({kind, position, occurrence, *at});
    }
    records.erase(at);
    templistCurrent_ = false;
}

std::string Catalogue::DosCaption() const {
    return "Dos files - " + std::to_string(doslist_.size());
}

std::string Catalogue::WinCaption() const {
    return "Win files - " + std::to_string(winlist_.size());
}
