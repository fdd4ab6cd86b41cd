/*
 * Presents the catalogue as a list of lines over one of three stores: a followed record list, one
 * unsplit text, or separate line views. Reading works on each store as it is, and lines are split
 * out of a text only when needed. Changing first calls Detach, which turns followed records into
 * lines of its own. Most of what is held are views, so the bytes behind them must stay in place.
 */
#include "launcher/logic/catalogue_lines.h"

#include "launcher/logic/record_line.h"
#include "platform/failure.h"

std::array<std::string_view, CatalogueLines::kLinesPerRecord>
CatalogueLines::LinesOfRecord(std::string_view record) {
    const RecordFields fields = SplitRecordFields(record);
    return {fields.name, fields.run, fields.setup, " "};
}

CatalogueLines& CatalogueLines::operator=(const LineList& lines) {
    clear();
    lines_.reserve(lines.count());
    for (const std::string& line : lines)
        lines_.push_back(added_.Add(line));
    return *this;
}

void CatalogueLines::Renew() {
    version_ = LineList::NewVersion();
}

void CatalogueLines::MakeLines() const {
    if (!HeldAsText())
        return;
    lines_.reserve(textCount_);
    ForEachLine([this](std::string_view line) { lines_.push_back(line); });
    linesMade_ = true;
}

std::size_t CatalogueLines::count() const {
    if (records_)
        return records_->size() * kLinesPerRecord;
    return HeldAsText() ? textCount_ : lines_.size();
}

std::string_view CatalogueLines::at(std::size_t index) const {
    if (index >= count())
        throw win::Failure("List index out of bounds");
    if (records_)
        return LinesOfRecord((*records_)[index / kLinesPerRecord])[index % kLinesPerRecord];
    MakeLines();
    return lines_[index];
}

std::vector<std::string> CatalogueLines::lines() const {
    std::vector<std::string> all;
    all.reserve(count());
    ForEachLine([&all](std::string_view line) { all.emplace_back(line); });
    return all;
}

void CatalogueLines::add(std::string_view line) {
    Detach();
    // The text must be split first, so that the new line comes after the lines already there.
    MakeLines();
    lines_.push_back(added_.Add(line));
    Renew();
}

void CatalogueLines::clear() {
    records_ = nullptr;
    bytes_.reset();
    textCount_ = 0;
    lines_.clear();
    linesMade_ = true;
    added_.Clear();
    Renew();
}

void CatalogueLines::setText(std::string bytes) {
    // The bytes sit behind a pointer so that their address stays the same when ownership moves and
    // views into them remain valid.
    auto kept = std::make_unique<std::string>(std::move(bytes));
    std::size_t count = 0;
    LineReader reader(*kept);
    for (std::string_view line; reader.Next(line);)
        ++count;
    Adopt(std::move(kept), count);
}

void CatalogueLines::Adopt(std::unique_ptr<std::string> bytes, std::size_t count) {
    // Clearing comes first because it resets the very members set below.
    clear();
    bytes_ = std::move(bytes);
    textCount_ = count;
    linesMade_ = false;
}

void CatalogueLines::truncate(std::size_t count) {
    Detach();
    if (HeldAsText())
        textCount_ = std::min(textCount_, count);
    else if (count < lines_.size())
        lines_.resize(count);
    Renew();
}

std::string CatalogueLines::text() const {
    return LinesAsText([this](auto visit) { ForEachLine(visit); });
}

void CatalogueLines::saveToFile(std::string_view windowsPath) const {
    SaveLinesText(windowsPath, text());
}

void CatalogueLines::Follow(const std::vector<std::string_view>& records) {
    bytes_.reset();
    textCount_ = 0;
    lines_ = {};
    linesMade_ = true;
    added_.Clear();
    // Only the address is kept, so the record list must outlive the following or be detached from
    // first.
    records_ = &records;
}

void CatalogueLines::Detach() {
    if (!records_)
        return;
    std::vector<std::string_view> lines;
    lines.reserve(count());
    // Each line is copied into added_, since the records may change later. The pointer is dropped
    // only afterwards because count() and ForEachLine still read through it.
    ForEachLine([this, &lines](std::string_view line) { lines.push_back(added_.Add(line)); });
    records_ = nullptr;
    lines_ = std::move(lines);
}

CatalogueLines::Text CatalogueLines::TakeText() {
    if (!HeldAsText())
        return {};
    // Ownership of the bytes goes to the caller, and the count is read before it is reset.
    Text text{std::move(bytes_), textCount_};
    textCount_ = 0;
    linesMade_ = true;
    return text;
}
