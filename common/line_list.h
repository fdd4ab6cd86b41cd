#pragma once
// The line list: the unit in which every file of the suite is read and
// written. Lines hold the file's single-byte bytes unchanged.
//
// Reading splits at CR, LF and CR LF; a break at the very end adds no empty
// line; a NUL byte ends the text. Writing puts CR LF after every line, the
// last included, and replaces the file atomically.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The lines that `forEachLine` hands to the function it is given, each
// followed by CR LF: the bytes of a line list's file.
template <typename ForEachLine> std::string LinesAsText(ForEachLine forEachLine) {
    std::size_t size = 0;
    forEachLine([&size](std::string_view line) { size += line.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    forEachLine([&bytes](std::string_view line) { bytes.append(line).append("\r\n"); });
    return bytes;
}

// Replaces the file atomically with a line list's bytes; raises "Cannot
// create file %s" when it cannot.
void SaveLinesText(std::string_view windowsPath, std::string_view text);

// Reads the lines of bytes one after another, by the line list's rules,
// without keeping them.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : rest_(bytes.substr(0, bytes.find('\0'))) {}

    // The next line; false after the last.
    bool Next(std::string_view& line) {
        if (rest_.empty())
            return false;
        const std::size_t stop = LineBreak();
        line = rest_.substr(0, stop);
        std::size_t next = stop + 1;
        if (next < rest_.size() && rest_[stop] == '\r' && rest_[next] == '\n')
            ++next;
        rest_.remove_prefix(std::min(next, rest_.size()));
        return true;
    }

  private:
    // The position of the first CR or LF of the rest, or its size. Eight
    // bytes are looked at a time: a byte equal to CR or LF is a zero byte
    // of the word XOR CR (or LF) in every byte, and (w - 0x01..01) & ~w &
    // 0x80..80 is not zero exactly when the word w has a zero byte.
    std::size_t LineBreak() const {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        const auto hasZeroByte = [](std::uint64_t word) {
            return ((word - kOnes) & ~word & kHighBits) != 0;
        };
        std::size_t at = 0;
        for (; at + sizeof(std::uint64_t) <= rest_.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, rest_.data() + at, sizeof word);
            if (hasZeroByte(word ^ (kOnes * '\r')) || hasZeroByte(word ^ (kOnes * '\n')))
                break;
        }
        while (at < rest_.size() && rest_[at] != '\r' && rest_[at] != '\n')
            ++at;
        return at;
    }

    std::string_view rest_;
};

// Visits the first `count` lines of the bytes in order.
template <typename Visit>
void ForEachLineOf(std::string_view bytes, std::size_t count, Visit visit) {
    LineReader reader(bytes);
    std::string_view line;
    for (std::size_t i = 0; i < count && reader.Next(line); ++i)
        visit(line);
}
