#pragma once
// What the entry editor's Save makes of its three boxes and its check box:
// the record line it adds, or why it adds nothing.

#include <optional>
#include <string>

struct EditorFields {
    std::string name;
    std::string run;
    std::string setup;
    bool windowsProgram = false;
};

// The boxes that Save finds missing. A box holding only blanks is not
// missing; a name that is only the Windows marker "+" is, since nothing of
// it is left once the marker is dropped.
struct MissingFields {
    bool name = false;
    bool run = false;
    bool setup = false;

    bool any() const { return name || run || setup; }
};
MissingFields FindMissing(const EditorFields& fields);

enum class EditorBox { Name, Run, Setup };

// The first box, in the order name, RUN, SETUP, that holds the field
// separator "^", which no field of a record line can hold.
std::optional<EditorBox> BoxWithSeparator(const EditorFields& fields);
// The refusal that names that box.
std::string SeparatorMessage(EditorBox box);

// The record line: the name without one trailing "+", the marker "+" again
// for a Windows program, "^", the RUN file, "^", the SETUP file.
std::string RecordLineOf(const EditorFields& fields);

// What the editor gives its caller when it closes: the fields of the Save
// that closed it (none after Cancel or the title-bar close), and whether
// Save was pressed at all, which empties the main window's search, RUN and
// SETUP boxes even when it saved nothing.
struct EditorOutcome {
    std::optional<EditorFields> saved;
    bool savePressed = false;
};
