#include "launcher/logic/catalogue_lines.h"

#include "launcher/logic/record_line.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <array>

namespace {

constexpr std::size_t kLinesPerRecord = 4;
constexpr std::string_view kSeparatorLine = " ";

// A record's four lines.
std::array<std::string_view, kLinesPerRecord> LinesOfRecord(std::string_view record) {
    const RecordFields fields = SplitRecordFields(record);
    return {fields.name, fields.run, fields.setup, kSeparatorLine};
}

} // namespace

template <typename Visit> void CatalogueLines::ForEachLine(Visit visit) const {
    if (!records_) {
        for (const std::string_view line : lines_)
            visit(line);
        return;
    }
    for (const std::string_view record : *records_)
        for (const std::string_view line : LinesOfRecord(record))
            visit(line);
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

std::size_t CatalogueLines::count() const {
    return records_ ? records_->size() * kLinesPerRecord : lines_.size();
}

std::string_view CatalogueLines::at(std::size_t index) const {
    if (index >= count())
        throw win::Failure("List index out of bounds");
    if (records_)
        return LinesOfRecord((*records_)[index / kLinesPerRecord])[index % kLinesPerRecord];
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
    lines_.push_back(added_.Add(line));
    Renew();
}

void CatalogueLines::clear() {
    records_ = nullptr;
    bytes_.reset();
    lines_.clear();
    added_.Clear();
    Renew();
}

void CatalogueLines::setText(std::string bytes) {
    auto kept = std::make_unique<const std::string>(std::move(bytes));
    std::vector<std::string_view> lines = SplitLineViews(*kept);
    Adopt(std::move(kept), std::move(lines));
}

void CatalogueLines::Adopt(std::unique_ptr<const std::string> bytes,
                           std::vector<std::string_view> lines) {
    clear();
    bytes_ = std::move(bytes);
    lines_ = std::move(lines);
}

void CatalogueLines::truncate(std::size_t count) {
    Detach();
    if (count < lines_.size())
        lines_.resize(count);
    Renew();
}

std::string CatalogueLines::text() const {
    std::size_t size = 0;
    ForEachLine([&size](std::string_view line) { size += line.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    ForEachLine([&bytes](std::string_view line) {
        bytes += line;
        bytes += "\r\n";
    });
    return bytes;
}

void CatalogueLines::saveToFile(std::string_view windowsPath) const {
    if (!win::WriteWholeFile(windowsPath, text()))
        throw win::Failure("Cannot create file " + std::string(windowsPath));
}

void CatalogueLines::Follow(const std::vector<std::string_view>& records) {
    bytes_.reset();
    lines_ = {};
    added_.Clear();
    records_ = &records;
}

void CatalogueLines::Detach() {
    if (!records_)
        return;
    std::vector<std::string_view> lines;
    lines.reserve(count());
    ForEachLine([this, &lines](std::string_view line) { lines.push_back(added_.Add(line)); });
    records_ = nullptr;
    lines_ = std::move(lines);
}
