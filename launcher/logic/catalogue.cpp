#include "launcher/logic/catalogue.h"

#include "common/text_order.h"
#include "launcher/logic/record_line.h"
#include "platform/failure.h"

#include <algorithm>

namespace {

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
        nameList.reserve(order.size());
        recordList.reserve(order.size());
        for (const std::uint32_t i : order) {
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
