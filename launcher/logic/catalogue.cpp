#include "launcher/logic/catalogue.h"

#include "common/fresh_pages.h"
#include "common/text_order.h"
#include "launcher/logic/record_line.h"
#include "platform/failure.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

// Room for the entries that Add files into a list in place, so that a
// change seldom moves the whole list to a larger allocation.
std::size_t WithRoomToGrow(std::size_t count) {
    return count + count / 64 + 64;
}

// Room for a list of `entries` views and more, the pages for those entries
// asked for at once.
void ReserveFresh(std::vector<std::string_view>& list, std::size_t entries) {
    list.reserve(WithRoomToGrow(entries));
    FillFreshPages(list.data(), entries * sizeof(std::string_view));
}

// One kind's entries as met in the raw lines: names and record lines, in
// lists made in their final size, so that none grows and moves while the
// entries are read.
struct Gathered {
    std::vector<std::string_view> names;
    std::vector<std::string_view> records;

    explicit Gathered(std::size_t entries) {
        ReserveFresh(names, entries);
        ReserveFresh(records, entries);
    }

    // Sorts both by name, in place, into the catalogue's lists.
    void SortInto(std::vector<std::string_view>& nameList,
                  std::vector<std::string_view>& recordList) {
        std::vector<std::uint32_t> order = StableTextOrder(names);
        // Place i takes the entry at order[i]: each cycle of the order is
        // walked once, and a place filled points to itself from then on.
        for (std::uint32_t start = 0; start < order.size(); ++start) {
            if (order[start] == start)
                continue;
            const std::string_view name = names[start];
            const std::string_view record = records[start];
            std::uint32_t place = start;
            while (order[place] != start) {
                const std::uint32_t from = order[place];
                names[place] = names[from];
                records[place] = records[from];
                order[place] = place;
                place = from;
            }
            names[place] = name;
            records[place] = record;
            order[place] = place;
        }
        nameList = std::move(names);
        recordList = std::move(records);
    }
};

// The raw lines in groups of four: name, RUN file, SETUP file, separator.
// The last group may lack its separator (`separated` false).
using Group = std::array<std::string_view, 4>;
template <typename Lines, typename Visit> void ForEachGroup(const Lines& forEachLine, Visit visit) {
    Group group;
    std::size_t filled = 0;
    forEachLine([&](std::string_view line) {
        group[filled++] = line;
        if (filled == group.size()) {
            visit(group, true);
            filled = 0;
        }
    });
    if (filled > 0)
        visit(group, false);
}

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
    if (StartsLowerCase(fields.name))
        return std::nullopt;
    return fields;
}

const std::vector<std::string_view>& Catalogue::templist() {
    mergerecords();
    return templist_;
}

std::vector<std::string_view> Catalogue::MergedOrder() const {
    // The DOS records first, then the Windows ones, as the list is filled.
    std::vector<std::string_view> records;
    records.reserve(dosdata_.size() + windata_.size());
    records.insert(records.end(), dosdata_.begin(), dosdata_.end());
    records.insert(records.end(), windata_.begin(), windata_.end());
    std::vector<std::string_view> merged;
    merged.reserve(WithRoomToGrow(records.size()));
    for (const std::uint32_t i : StableTextOrder(records))
        merged.push_back(records[i]);
    return merged;
}

void Catalogue::mergerecords() {
    if (templistCurrent_)
        return;
    // The raw lines may follow the merged list made anew here; records in
    // the file's order stay as they are until the next load.
    if (!rawdata.Following(fileOrder_))
        rawdata.Detach();
    templist_ = MergedOrder();
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
    // Made from the lists as loaded, the merged list shows whether a
    // rebuild would give them back unchanged; made after a change, it no
    // longer is the merged list of the lists as loaded.
    baseSettled_ = !ChangedSinceLoad() && rawdata.version() == loadedRaw_ &&
                   !rawdata.Following(fileOrder_) && RawIsMergedList();
    if (baseSettled_)
        rawdata.Follow(templist_);
}

bool Catalogue::ChangedSinceLoad() const {
    return appended_ > 0 || !deletions_.empty();
}

bool Catalogue::RawIsMergedList() const {
    if (rawdata.count() != templist_.size() * 4)
        return false;
    // The lines are walked in order, as the file's text holds them.
    bool same = true;
    std::size_t line = 0;
    std::array<std::string_view, 4> expected;
    rawdata.ForEachLine([&](std::string_view text) {
        if (same && line % 4 == 0) {
            const std::optional<Fields> fields = SettledFields(templist_[line / 4]);
            same = fields.has_value();
            if (same)
                expected = {fields->name, fields->run, fields->setup, " "};
        }
        same = same && text == expected[line % 4];
        ++line;
    });
    return same;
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
    const std::vector<std::string_view> merged = templistCurrent_ ? templist_ : MergedOrder();
    rawdata.clear();
    for (const std::string_view record : merged) {
        const RecordFields fields = SplitRecordFields(record);
        if (StartsLowerCase(fields.name))
            rawdata.add(capitalizefirst(std::string(fields.name)));
        else
            rawdata.add(fields.name);
        rawdata.add(fields.run);
        rawdata.add(fields.setup);
        rawdata.add(" ");
    }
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
    SettleFileOrder();
    FileAdditions();
    templistCurrent_ = true;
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
        if (!SettledFields(capitalizefirst(std::string(dosdata_[i]))))
            return false;
    return true;
}

bool Catalogue::FileDeletions() {
    for (const Deletion& deletion : deletions_) {
        std::vector<std::string_view>& names =
            deletion.kind == EntryKind::Dos ? doslist_ : winlist_;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(deletion.position));
        // The records equal but for letter case stand in the merged list in
        // the order they have in their record list: the deleted one is the
        // same occurrence of its text among them.
        auto line = std::lower_bound(templist_.begin(), templist_.end(), deletion.record, TextLess);
        for (std::size_t before = deletion.occurrence;; ++line) {
            if (line == templist_.end() || CompareText(*line, deletion.record) != 0)
                return false; // not the merged list of the lists as loaded after all
            if (*line == deletion.record && before-- == 0)
                break;
        }
        // The search index is kept in step rather than made again.
        if (searchIndexCurrent_ && !searchIndex_.Erase(*line))
            searchIndexCurrent_ = false;
        templist_.erase(line); // the raw lines follow the merged list
    }
    deletions_.clear();
    return true;
}

void Catalogue::FileAdditions() {
    std::vector<std::string_view> added(dosdata_.end() - static_cast<std::ptrdiff_t>(appended_),
                                        dosdata_.end());
    dosdata_.resize(dosdata_.size() - appended_);
    appended_ = 0;
    // Among lines equal to it, the rebuild's merge puts an added record after
    // the DOS records (and the records added before it) and before the
    // Windows records; equal lines are always of one kind. So a DOS record
    // goes after its equals and Windows records, taken last to first, before
    // theirs.
    std::vector<bool> windows;
    for (std::string_view& record : added) {
        if (StartsLowerCase(record))
            record = recordText_.Add(capitalizefirst(std::string(record)));
        windows.push_back(IsWindowsName(SettledFields(record)->name));
    }
    for (std::size_t i = 0; i < added.size(); ++i)
        if (!windows[i])
            FileAddition(added[i]);
    for (std::size_t i = added.size(); i-- > 0;)
        if (windows[i])
            FileAddition(added[i]);
}

void Catalogue::FileAddition(std::string_view record) {
    const Fields fields = *SettledFields(record);
    const bool windows = IsWindowsName(fields.name);
    const auto line = windows
                          ? std::lower_bound(templist_.begin(), templist_.end(), record, TextLess)
                          : std::upper_bound(templist_.begin(), templist_.end(), record, TextLess);

    // In a name list, the entries of equal names stand in the merged list's
    // order, which is their records' order: the record goes among them as
    // it went into the merged list.
    std::vector<std::string_view>& names = windows ? winlist_ : doslist_;
    std::vector<std::string_view>& records = windows ? windata_ : dosdata_;
    const std::string_view name = fields.name.substr(0, fields.name.size() - (windows ? 1 : 0));
    const auto [first, last] = std::equal_range(names.begin(), names.end(), name, TextLess);
    const auto from = records.begin() + (first - names.begin());
    const auto to = records.begin() + (last - names.begin());
    const auto place = windows ? std::lower_bound(from, to, record, TextLess)
                               : std::upper_bound(from, to, record, TextLess);
    names.insert(names.begin() + (place - records.begin()), name);
    records.insert(place, record);
    templist_.insert(line, record); // the raw lines follow the merged list
    if (searchIndexCurrent_)
        searchIndex_.Insert(record);
}

Catalogue::FileEntries Catalogue::ReadEntries(bool withNames) {
    // The record text and the merged list are made anew, and the raw lines
    // may follow the merged list or the file's order.
    rawdata.Detach();
    templist_ = {};
    fileOrder_ = {};
    lowerCaseNames_ = {};
    baseSettled_ = false;
    deletions_.clear();
    appended_ = 0;
    loadedRaw_ = kNoVersion; // until the lists are loaded whole
    const std::size_t lineCount = rawdata.count();
    if (lineCount % 4 == 1 || lineCount % 4 == 2)
        throw win::Failure("List index out of bounds"); // a group cut short
    const std::size_t entries = (lineCount + 3) / 4;
    FileEntries file;
    const auto rawLines = [this](auto visit) { rawdata.ForEachLine(visit); };

    // While every group is a record's fields (no caret in them) and the
    // separator " ", the raw lines can be read back from the records in the
    // file's order. While those records are settled and in the merged order
    // too, that order is the merged list: the stable merge keeps records
    // equal but for letter case in the order of the file.
    std::size_t& windowsEntries = file.windowsEntries;
    bool& linesOfRecords = file.linesOfRecords;
    bool& mergedInFile = file.mergedInFile;
    std::string previous;
    std::string record;
    const bool mayHoldCarets = rawdata.MayHold(kFieldSeparator);
    ForEachGroup(rawLines, [&](const Group& group, bool separated) {
        windowsEntries += IsWindowsName(group[0]) ? 1 : 0;
        if (!linesOfRecords)
            return;
        if (!mergedInFile) {
            // Out of order: only the groups' lines are looked at.
            linesOfRecords =
                separated && group[3] == " " &&
                (!mayHoldCarets ||
                 std::none_of(group.begin(), group.begin() + 3, [](std::string_view line) {
                     return line.find(kFieldSeparator) != std::string_view::npos;
                 }));
            return;
        }
        // The record is made in a buffer that keeps its room from entry to
        // entry.
        record.assign(group[0]);
        record.append(1, kFieldSeparator).append(group[1]);
        record.append(1, kFieldSeparator).append(group[2]);
        linesOfRecords = separated && group[3] == " " &&
                         std::count(record.begin(), record.end(), kFieldSeparator) == 2;
        mergedInFile = linesOfRecords && SettledFields(record) &&
                       (previous.empty() || CompareText(previous, record) <= 0);
        std::swap(previous, record);
    });

    // The records of such a file are made in place of its bytes: each is
    // shorter than its four lines, so it is written behind the lines still
    // to be read. Any other file's records are copied out. Each record's
    // name (without the marker) and kind are noted in the file's order.
    CatalogueLines::Text text = linesOfRecords ? rawdata.TakeText() : CatalogueLines::Text{};
    char* written = text.bytes ? text.bytes->data() : nullptr;
    TextArena recordText;
    std::vector<std::string_view>& records = file.records;
    ReserveFresh(records, entries);
    if (withNames) {
        ReserveFresh(file.names, entries);
        file.windows.reserve(entries);
    }
    const auto gather = [&](const Group& group, bool) {
        const std::string_view separator(&kFieldSeparator, 1);
        const std::string_view name = group[0];
        // Read before the record is written over the group's bytes.
        const bool isWindows = IsWindowsName(name);
        const bool lowerCase = StartsLowerCase(name);
        char* start = written;
        if (written) {
            for (const std::string_view piece : {name, separator, group[1], separator, group[2]}) {
                std::memmove(written, piece.data(), piece.size()); // never ahead of the piece
                written += piece.size();
            }
            records.emplace_back(start, static_cast<std::size_t>(written - start));
        } else {
            records.push_back(recordText.Join({name, separator, group[1], separator, group[2]}));
            // The arena's own bytes, which the catalogue may change.
            start = const_cast<char*>(records.back().data());
        }
        if (withNames) {
            file.names.push_back(records.back().substr(0, name.size() - (isWindows ? 1 : 0)));
            file.windows.push_back(isWindows);
        }
        if (linesOfRecords && lowerCase)
            lowerCaseNames_.push_back(start);
    };
    if (text.bytes)
        ForEachGroup([&](auto visit) { ForEachLineOf(*text.bytes, text.count, visit); }, gather);
    else
        ForEachGroup(rawLines, gather);
    recordText_ = std::move(recordText);
    fileRecords_ = std::move(text.bytes);
    return file;
}

void Catalogue::loadlists() {
    FileEntries file = ReadEntries(true);
    const std::size_t entries = file.records.size();
    const bool mergedInFile = file.mergedInFile;
    std::vector<std::string_view>& records = file.records;

    // The merged list is sorted once here, and the name lists are filled
    // from it: entries of equal names then stand in the merged list's
    // order, as they do when the file the next rebuild writes is read
    // again. So the first change is filed like every later one.
    const std::vector<std::uint32_t> order =
        mergedInFile ? std::vector<std::uint32_t>{} : StableTextOrder(records);
    const auto inMergedOrder = [&](std::size_t k) { return mergedInFile ? k : order[k]; };
    Gathered dos(entries - file.windowsEntries);
    Gathered win(file.windowsEntries);
    if (!mergedInFile)
        ReserveFresh(templist_, entries);
    // The entries are read in the merged order, anywhere in the lists in the
    // file's order: each is asked for a few entries ahead of its use.
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < entries; ++k) {
        if (!mergedInFile && k + kAhead < entries) {
            __builtin_prefetch(&records[order[k + kAhead]]);
            __builtin_prefetch(&file.names[order[k + kAhead]]);
        }
        const std::size_t i = inMergedOrder(k);
        Gathered& kind = file.windows[i] ? win : dos;
        kind.names.push_back(file.names[i]);
        kind.records.push_back(records[i]);
        if (!mergedInFile)
            templist_.push_back(records[i]);
    }
    file.names = {};
    file.windows = {};
    dos.SortInto(doslist_, dosdata_);
    win.SortInto(winlist_, windata_);
    if (mergedInFile)
        templist_ = std::move(records);
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
    loadedRaw_ = rawdata.version();
    if (!file.linesOfRecords) {
        // The raw lines stay the file's own; the first rebuild is whole.
        lowerCaseNames_ = {};
        return;
    }
    // The lists are what a rebuild gives back, but for the capitals it
    // gives the names that begin with a lower-case letter, and the raw
    // lines follow the records in the file's order until then.
    baseSettled_ = true;
    if (mergedInFile) {
        rawdata.Follow(templist_);
    } else {
        fileOrder_ = std::move(records);
        rawdata.Follow(fileOrder_);
    }
}

void Catalogue::LoadMergedList() {
    FileEntries file = ReadEntries(false);
    lowerCaseNames_ = {};
    doslist_ = {};
    winlist_ = {};
    dosdata_ = {};
    windata_ = {};
    // The raw lines follow the records in the file's order, as after a load.
    if (file.mergedInFile) {
        templist_ = std::move(file.records);
        rawdata.Follow(templist_);
    } else {
        ReserveFresh(templist_, file.records.size());
        templist_ = file.records;
        SortTexts(templist_);
        if (file.linesOfRecords) {
            fileOrder_ = std::move(file.records);
            rawdata.Follow(fileOrder_);
        }
    }
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
}

void Catalogue::SettleFileOrder() {
    if (!rawdata.Following(fileOrder_))
        return;
    // Made upper case in place, a name keeps its place in every sorted
    // list; the search index, in byte order, is made again.
    for (char* const first : lowerCaseNames_)
        *first = static_cast<char>(*first - 'a' + 'A');
    if (!lowerCaseNames_.empty())
        searchIndexCurrent_ = false;
    lowerCaseNames_ = {};
    rawdata.Follow(templist_);
    fileOrder_ = {};
}

void Catalogue::addrecord(std::string_view recordLine) {
    dosdata_.push_back(recordText_.Add(recordLine));
    ++appended_;
    templistCurrent_ = false;
}

void Catalogue::deleterecord(EntryKind kind, std::size_t position) {
    std::vector<std::string_view>& records = kind == EntryKind::Dos ? dosdata_ : windata_;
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
