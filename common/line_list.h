#pragma once
// The line list: the unit in which every file of the suite is read and
// written. Lines hold the file's single-byte bytes unchanged.
//
// Reading splits at CR, LF and CR LF; a break at the very end adds no empty
// line; a NUL byte ends the text. Writing puts CR LF after every line, the
// last included, and replaces the file atomically.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineList {
  public:
    LineList() = default;
    explicit LineList(std::vector<std::string> lines)
        : lines_(std::move(lines)), version_(NewVersion()) {}
    LineList(const LineList&) = default;
    LineList& operator=(const LineList&) = default;
    // A list moved from is left empty, with a number of its own.
    LineList(LineList&& other) noexcept;
    LineList& operator=(LineList&& other) noexcept;

    std::size_t count() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

    // Access by number; a number outside the list raises "List index out of
    // bounds".
    const std::string& at(std::size_t index) const;
    void set(std::size_t index, std::string line);
    void insert(std::size_t index, std::string line); // index may equal count()
    void remove(std::size_t index);
    void add(std::string line);
    void clear();
    // Replaces `count` lines from `index` on by `lines`, moving the lines
    // after them once.
    void splice(std::size_t index, std::size_t count, std::vector<std::string> lines);

    const std::vector<std::string>& lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

    // The text form: setText replaces the content with the lines of the
    // bytes; text() gives every line followed by CR LF.
    void setText(std::string_view bytes);
    std::string text() const;

    // Raise "Cannot open file %s" / "Cannot create file %s" with the path as
    // the caller gave it.
    void loadFromFile(std::string_view windowsPath);
    void saveToFile(std::string_view windowsPath) const;

    // A number that every change of the lines renews and that a copy shares
    // with its original: two lists with the same number hold the same lines.
    std::uint64_t version() const { return version_; }

    bool operator==(const LineList& other) const { return lines_ == other.lines_; }

    // A number no list has had before.
    static std::uint64_t NewVersion();

  private:
    std::vector<std::string> lines_;
    std::uint64_t version_ = 0; // every list made empty has the lines of 0
};

// Splits bytes into lines by the line list's rules.
std::vector<std::string> SplitLines(std::string_view bytes);
// The same lines as views into the bytes.
std::vector<std::string_view> SplitLineViews(std::string_view bytes);
