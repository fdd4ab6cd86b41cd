#pragma once
// The catalogue file's lines, four an entry: name, RUN file, SETUP file and
// a separator. They are kept in one of two ways:
// - held: each line a view into the file's bytes as read, or into the
//   lines' own arena for lines set or added one by one;
// - following a record list: when the lines are exactly those records
//   written out (the name, RUN file and SETUP file of each record with
//   exactly two carets, then " "), as in every file the launcher wrote and
//   after every rebuild, each line is read from its record when asked for
//   and the lines cost no memory of their own. The owner of the records
//   keeps them alive; it changes them only to file an add or a delete that
//   the lines are to follow too, and lets go (Detach) before it makes them
//   anew.

#include "common/line_list.h"
#include "common/text_arena.h"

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
    void add(std::string_view line);
    void clear();
    // The lines of the bytes, by the line list's rules.
    void setText(std::string bytes);
    // Holds the lines, views into the bytes, which they keep alive.
    void Adopt(std::unique_ptr<const std::string> bytes, std::vector<std::string_view> lines);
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
    // Holds the lines followed as lines of their own.
    void Detach();

  private:
    void Renew();
    template <typename Visit> void ForEachLine(Visit visit) const;

    std::unique_ptr<const std::string> bytes_;
    std::vector<std::string_view> lines_;
    TextArena added_;
    const std::vector<std::string_view>* records_ = nullptr;
    std::uint64_t version_ = 0; // every catalogue made empty has the lines of 0
};
