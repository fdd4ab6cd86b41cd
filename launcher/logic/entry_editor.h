#pragma once
// What the entry editor's Save makes of its three boxes and its check box:
// the record line it adds, or why it adds nothing.

#include <optional>
#include <string>
#include <string_view>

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

// The box's name as its label and the missing-field window give it.
const char* BoxName(EditorBox box);

// The first box, in the order name, RUN, SETUP, that holds the field
// separator "^", which no field of a record line can hold.
std::optional<EditorBox> BoxWithSeparator(const EditorFields& fields);

// Why Save refuses boxes that are all filled in; nothing when it saves them.
// Each box is one line of the catalogue file, so none may hold a line break
// (CR or LF) or a NUL byte, which ends the file's text when it is read, nor
// the record line's field separator "^". A DOS program's name must not end
// in "+" once the one "+" Save drops is gone: the file takes a name ending
// in "+" for a Windows program's ("C++" would come back as the Windows entry
// "C"). The first refusal in the order name, RUN, SETUP is given, in the
// editor's words. The window and the launcher's --add both ask it.
std::optional<std::string> FieldRefusal(const EditorFields& fields);

// The refusal of a box whose text holds a character that Windows-1252, the
// catalogue's code page, cannot hold, naming that character (UTF-8). The
// message is UTF-8: no Windows-1252 text could show the character.
std::string UnconvertibleMessage(EditorBox box, std::string_view characterUtf8);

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
