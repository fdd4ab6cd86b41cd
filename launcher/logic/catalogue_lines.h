#pragma once
// The catalogue file's lines, four an entry: name, RUN file, SETUP file and
// a separator. They are kept in one of three ways:
// - as text: the file's bytes as read, each line found in them as it is
//   read in order; the views of the lines are made only when a line is
//   asked for by its number;
// - as lines: views into the file's bytes or into the lines' own arena,
//   for lines set or added one by one;
// - following a record list: when the lines are exactly those records
//   written out (the name, RUN file and SETUP file of each record with
//   exactly two carets, then " "), as in every file the launcher wrote and
//   after every rebuild, each line is read from its record and the lines
//   cost no memory of their own. The owner of the records keeps them alive;
//   it changes them only to file an add or a delete that the lines are to
//   follow too, and lets go (Detach) before it makes them anew.

#include "common/line_list.h"
#include "common/text_arena.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CatalogueLines {
  public:
    CatalogueLines() = default;
    // A copy would follow the original's records.
    CatalogueLines(const CatalogueLines&) = delete;
    CatalogueLines& operator=(const CatalogueLines&) = delete;
    CatalogueLines& operator=(const LineList& lines);

    std::size_t count() const;
    bool empty() const { return count() == 0; }
    // A number outside the lines raises "List index out of bounds".
    std::string_view at(std::size_t index) const;
    std::vector<std::string> lines() const;
    // Visits every line in order.
    template <typename Visit> void ForEachLine(Visit visit) const;
    void add(std::string_view line);
    void clear();
    // The lines of the bytes, by the line list's rules.
    void setText(std::string bytes);
    // Holds the first `count` lines of the bytes, as text.
    void Adopt(std::unique_ptr<std::string> bytes, std::size_t count);
    // Keeps the first `count` lines only.
    void truncate(std::size_t count);
    // Every line followed by CR LF.
    std::string text() const;
    // Replaces the file atomically; "Cannot create file %s" when it cannot.
    void saveToFile(std::string_view windowsPath) const;

    // As the line list's version: renewed by every change made through
    // this interface, kept while the lines follow their records.
    std::uint64_t version() const { return version_; }

    // Reads the lines from now on from the records, which must be what the
    // lines are now.
    void Follow(const std::vector<std::string_view>& records);
    bool Following() const { return records_ != nullptr; }
    bool Following(const std::vector<std::string_view>& records) const {
        return records_ == &records;
    }
    // Holds the lines followed as lines of their own.
    void Detach();
    // False only when no line holds the byte, as lines held as text show
    // in one search through their bytes.
    bool MayHold(char byte) const {
        return !HeldAsText() || std::string_view(*bytes_).find(byte) != std::string_view::npos;
    }

    // Lines held as text hand their bytes over, for the records to be made
    // of them in place; the lines are to Follow those records next. Null
    // (and nothing handed over) when the lines are not held as text.
    struct Text {
        std::unique_ptr<std::string> bytes;
        std::size_t count = 0; // of lines
    };
    Text TakeText();

  private:
    static constexpr std::size_t kLinesPerRecord = 4;
    static std::array<std::string_view, kLinesPerRecord> LinesOfRecord(std::string_view record);
    bool HeldAsText() const { return bytes_ && !linesMade_; }
    // Makes the views of lines held as text.
    void MakeLines() const;
    void Renew();

    std::unique_ptr<std::string> bytes_;
    std::size_t textCount_ = 0; // of lines held as text
    mutable std::vector<std::string_view> lines_;
    mutable bool linesMade_ = true;
    TextArena added_;
    const std::vector<std::string_view>* records_ = nullptr;
    std::uint64_t version_ = 0; // every catalogue made empty has the lines of 0
};

template <typename Visit> void CatalogueLines::ForEachLine(Visit visit) const {
    if (records_) {
        for (const std::string_view record : *records_)
            for (const std::string_view line : LinesOfRecord(record))
                visit(line);
        return;
    }
    if (HeldAsText()) {
        ForEachLineOf(*bytes_, textCount_, visit);
        return;
    }
    for (const std::string_view line : lines_)
        visit(line);
}
