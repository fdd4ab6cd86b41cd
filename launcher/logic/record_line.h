#pragma once
// One catalogue entry in memory: name "^" RUN file "^" SETUP file, with the
// Windows marker "+" at the end of a Windows entry's name. The caret has no
// escape, so no field may hold one.

#include <string>
#include <string_view>

struct Record {
    std::string name;
    std::string run;
    std::string setup;
};

// The two kinds of entry, each with its own name list and page.
enum class EntryKind { Dos, Win };

constexpr char kFieldSeparator = '^';
constexpr char kWindowsMarker = '+';

// The three fields of a record line. Characters after a third caret are
// dropped; missing fields are empty.
Record splitrecord(std::string_view recordLine);
// The same fields as views into the record line.
struct RecordFields {
    std::string_view name;
    std::string_view run;
    std::string_view setup;
};
RecordFields SplitRecordFields(std::string_view recordLine);

// Whether the first character is a letter from a to z.
inline bool StartsLowerCase(std::string_view text) {
    return !text.empty() && text[0] >= 'a' && text[0] <= 'z';
}

// Upper-cases the first character when it is a letter from a to z.
std::string capitalizefirst(std::string text);

// The text without its last n characters; empty when it has n or fewer.
std::string droplast(std::string_view text, std::size_t n);

// name "^" run "^" setup.
std::string MakeRecordLine(std::string_view name, std::string_view run, std::string_view setup);

// A name (or record line) ending in the Windows marker is a Windows entry.
inline bool IsWindowsName(std::string_view name) {
    return !name.empty() && name.back() == kWindowsMarker;
}
