/*
 * Checks the editor's boxes and builds the record line from them. FindMissing, the marker check in
 * FieldRefusal and RecordLineOf share NameWithoutMarker, so they judge the same name that is
 * written. RecordLineOf checks nothing itself: its fields must have passed the checks first, or a
 * separator in a box would shift the fields of the line.
 */
#include "launcher/logic/entry_editor.h"

#include "launcher/logic/record_line.h"

namespace {

// The name as the editor keeps it: one trailing marker dropped.
std::string NameWithoutMarker(const std::string& name) {
    return IsWindowsName(name) ? droplast(name, 1) : name;
}

} // namespace

MissingFields FindMissing(const EditorFields& fields) {
    return {.name = NameWithoutMarker(fields.name).empty(),
            .run = fields.run.empty(),
            .setup = fields.setup.empty()};
}

std::optional<EditorBox> BoxWithSeparator(const EditorFields& fields) {
    const auto holds = [](const std::string& text) {
        return text.find(kFieldSeparator) != std::string::npos;
    };
    if (holds(fields.name))
        return EditorBox::Name;
    if (holds(fields.run))
        return EditorBox::Run;
    if (holds(fields.setup))
        return EditorBox::Setup;
    return std::nullopt;
}

const char* BoxName(EditorBox box) {
    switch (box) {
    case EditorBox::Name:
        return "Program Name";
    case EditorBox::Run:
        return "RUN file name";
    case EditorBox::Setup:
        return "SETUP file name";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::optional<std::string> FieldRefusal(const EditorFields& fields) {
    // Goes box by box, so a separator in the name is reported before a line break in RUN.
    for (const auto& [text, box] :
         {std::pair{&fields.name, EditorBox::Name}, std::pair{&fields.run, EditorBox::Run},
          std::pair{&fields.setup, EditorBox::Setup}}) {
        const std::string where = std::string(" cannot be used in the ") + BoxName(box) + '.';
        if (text->find_first_of("\r\n") != std::string::npos)
            return "A line break" + where;
        if (text->find('\0') != std::string::npos)
            return "A NUL character" + where;
        if (text->find(kFieldSeparator) != std::string::npos)
            return "\"^\"" + where;
    }
    // "C++" leaves "C+", which still reads as a Windows name and is refused; "C+" leaves "C" and
    // passes as a DOS program.
    if (!fields.windowsProgram && IsWindowsName(NameWithoutMarker(fields.name)))
        return std::string("The Program Name of a DOS program cannot end in \"++\": a name "
                           "that ends in \"+\" is a Windows program's.");
    return std::nullopt;
}

std::string UnconvertibleMessage(EditorBox box, std::string_view characterUtf8) {
    return std::string("The ") + BoxName(box) + " holds \"" + std::string(characterUtf8) +
           "\", which the catalogue's code page, Windows-1252, cannot hold.";
}

std::string RecordLineOf(const EditorFields& fields) {
    // Typed with or without the marker, a Windows program gets one record name: "Chess" and
    // "Chess+" both become "Chess+".
    std::string name = NameWithoutMarker(fields.name);
    if (fields.windowsProgram)
        name += kWindowsMarker;
    return MakeRecordLine(name, fields.run, fields.setup);
}
