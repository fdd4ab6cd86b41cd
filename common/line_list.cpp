/*
 * Edits a list of text lines and carries it to and from files. An edit that takes an index checks
 * it before touching anything, and a new version number comes last, so a refused index leaves
 * lines and number as they were. Loading passes through setText and SplitLines; saving builds the
 * whole text before writing.
 */
#include "common/line_list.h"

#include "platform/failure.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>

namespace {

void CheckIndex(std::size_t index, std::size_t limit) {
    if (index >= limit)
        throw win::Failure("List index out of bounds");
}

} // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    LineReader reader(bytes);
    for (std::string_view line; reader.Next(line);)
        lines.emplace_back(line);
    return lines;
}

std::uint64_t LineList::NewVersion() {
    // Incremented before use, so the first number given is 1 and 0 is left to lists still empty
    // from default construction.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

LineList::LineList(LineList&& other) noexcept
    : lines_(std::move(other.lines_)), version_(other.version_) {
    other.lines_.clear();
    // The number went along with the lines; were the emptied source to keep it, two lists with
    // different lines would share one.
    other.version_ = NewVersion();
}

LineList& LineList::operator=(LineList&& other) noexcept {
    if (this != &other) {
        lines_ = std::move(other.lines_);
        version_ = other.version_;
        other.lines_.clear();
        other.version_ = NewVersion();
    }
    return *this;
}

const std::string& LineList::at(std::size_t index) const {
    CheckIndex(index, lines_.size());
    return lines_[index];
}

void LineList::set(std::size_t index, std::string line) {
    CheckIndex(index, lines_.size());
    lines_[index] = std::move(line);
    version_ = NewVersion();
}

void LineList::insert(std::size_t index, std::string line) {
    // With three lines, index 3 appends and index 4 raises.
    CheckIndex(index, lines_.size() + 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    version_ = NewVersion();
}

void LineList::remove(std::size_t index) {
    CheckIndex(index, lines_.size());
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    version_ = NewVersion();
}

void LineList::add(std::string line) {
    lines_.push_back(std::move(line));
    version_ = NewVersion();
}

void LineList::clear() {
    lines_.clear();
    version_ = NewVersion();
}

void LineList::splice(std::size_t index, std::size_t count, std::vector<std::string> lines) {
    CheckIndex(index, lines_.size() + 1);
    // The check above keeps this subtraction from wrapping below zero, whereas index + count could
    // overflow for a huge count.
    if (count > lines_.size() - index)
        throw win::Failure("List index out of bounds");
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(index);
    const std::size_t common = std::min(count, lines.size());
    // Overwriting in place leaves `first` valid for the step after it. Five lines replaced by two:
    // two assigned, three erased; two replaced by five: two assigned, three inserted.
    std::move(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(common), first);
    if (count > common)
        lines_.erase(first + static_cast<std::ptrdiff_t>(common),
                     first + static_cast<std::ptrdiff_t>(count));
    else
        lines_.insert(first + static_cast<std::ptrdiff_t>(common),
                      std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(common)),
                      std::make_move_iterator(lines.end()));
    version_ = NewVersion();
}

void LineList::setText(std::string_view bytes) {
    lines_ = SplitLines(bytes);
    version_ = NewVersion();
}

std::string LineList::text() const {
    // LinesAsText runs this twice, to add up the sizes and then to append, so both passes must
    // visit the same lines.
    return LinesAsText([this](auto visit) {
        for (const std::string& line : lines_)
            visit(line);
    });
}

void LineList::loadFromFile(std::string_view windowsPath) {
    // Read in full first: a file that cannot be read leaves the list unchanged.
    const auto bytes = win::ReadWholeFile(windowsPath);
    if (!bytes)
        throw win::Failure("Cannot open file " + std::string(windowsPath));
    setText(*bytes);
}

void LineList::saveToFile(std::string_view windowsPath) const {
    SaveLinesText(windowsPath, text());
}

void SaveLinesText(std::string_view windowsPath, std::string_view text) {
    if (!win::WriteWholeFile(windowsPath, text))
        throw win::Failure("Cannot create file " + std::string(windowsPath));
}
