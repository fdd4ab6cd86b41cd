#include "launcher/logic/catalogue.h"

#include "common/text_order.h"
#include "launcher/logic/record_line.h"
#include "platform/failure.h"

#include <algorithm>
#include <numeric>

namespace {

// The order in which keys[i] would stand after adding each key, first to
// last, into a sorted list that puts a line after its equals: a stable sort.
// It merges the runs that are already in order, so lists that come nearly
// sorted (as they do after every rebuild) cost little more than one pass.
std::vector<std::size_t> SortedOrder(const std::vector<const std::string*>& keys) {
    const auto less = [&keys](std::size_t a, std::size_t b) {
        return TextLess(*keys[a], *keys[b]);
    };
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::size_t> runStarts;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i == 0 || less(i, i - 1))
            runStarts.push_back(i);
    runStarts.push_back(order.size());

    // Merge neighbouring runs pairwise until one is left; std::merge keeps
    // the earlier run's element first among equals.
    std::vector<std::size_t> merged(order.size());
    while (runStarts.size() > 2) {
        std::vector<std::size_t> nextStarts;
        std::size_t run = 0;
        for (; run + 2 < runStarts.size(); run += 2) {
            const auto first = order.begin() + static_cast<std::ptrdiff_t>(runStarts[run]);
            const auto middle = order.begin() + static_cast<std::ptrdiff_t>(runStarts[run + 1]);
            const auto last = order.begin() + static_cast<std::ptrdiff_t>(runStarts[run + 2]);
            std::merge(first, middle, middle, last,
                       merged.begin() + static_cast<std::ptrdiff_t>(runStarts[run]), less);
            nextStarts.push_back(runStarts[run]);
        }
        // An odd run out is carried over as it is.
        for (std::size_t i = runStarts[run]; i < order.size(); ++i)
            merged[i] = order[i];
        if (runStarts[run] < order.size())
            nextStarts.push_back(runStarts[run]);
        nextStarts.push_back(order.size());
        order.swap(merged);
        runStarts.swap(nextStarts);
    }
    return order;
}

// One kind's entries as met in the raw lines: names and record lines.
struct Gathered {
    std::vector<std::string> names;
    std::vector<std::string> records;

    // Sorts both by name into the catalogue's lists.
    void SortInto(std::vector<std::string>& nameList, std::vector<std::string>& recordList) {
        std::vector<const std::string*> keys;
        keys.reserve(names.size());
        for (const std::string& name : names)
            keys.push_back(&name);
        const std::vector<std::size_t> order = SortedOrder(keys);
        nameList.clear();
        recordList.clear();
        nameList.reserve(order.size());
        recordList.reserve(order.size());
        for (const std::size_t i : order) {
            nameList.push_back(std::move(names[i]));
            recordList.push_back(std::move(records[i]));
        }
    }
};

} // namespace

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
    const std::vector<std::size_t> order = SortedOrder(keys);
    std::vector<const std::string*> merged;
    merged.reserve(order.size());
    for (const std::size_t i : order)
        merged.push_back(keys[i]);
    return merged;
}

void Catalogue::mergerecords() {
    if (templistCurrent_)
        return;
    templist_.clear();
    templist_.reserve(dosdata_.size() + windata_.size());
    for (const std::string* record : MergedOrder())
        templist_.push_back(*record);
    templistCurrent_ = true;
    searchIndexCurrent_ = false;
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

void Catalogue::loadlists() {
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
}

void Catalogue::addrecord(std::string recordLine) {
    dosdata_.push_back(std::move(recordLine));
    templistCurrent_ = false;
}

void Catalogue::deleterecord(EntryKind kind, std::size_t position) {
    std::vector<std::string>& records = kind == EntryKind::Dos ? dosdata_ : windata_;
    if (position >= records.size())
        throw win::Failure("List index out of bounds");
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(position));
    templistCurrent_ = false;
}

std::string Catalogue::DosCaption() const {
    return "Dos files - " + std::to_string(doslist_.size());
}

std::string Catalogue::WinCaption() const {
    return "Win files - " + std::to_string(winlist_.size());
}
