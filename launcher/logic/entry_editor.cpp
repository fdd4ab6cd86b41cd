/*
 * Checks the editor's fields and builds their record line; the checks and the line are separate
 * calls, and RecordLineOf itself refuses nothing, so the checks come first.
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
    // The order decides the box reported: with "^" in both RUN and SETUP, RUN is named.
    if (holds(fields.name))
        return EditorBox::Name;
    if (holds(fields.run))
        return EditorBox::Run;
    if (holds(fields.setup))
        return EditorBox::Setup;
    return std::nullopt;
}

std::string SeparatorMessage(EditorBox box) {
    const char* name = box == EditorBox::Name  ? "Program Name"
                       : box == EditorBox::Run ? "RUN file name"
                                               : "SETUP file name";
    return std::string("\"^\" cannot be used in the ") + name + ".";
}

std::string RecordLineOf(const EditorFields& fields) {
    // The check box alone decides the kind, as a typed marker is dropped first: "Word" and "Word+"
    // both give "Word+^" and the files when it is checked, "Word^" when not.
    std::string name = NameWithoutMarker(fields.name);
    if (fields.windowsProgram)
        name += kWindowsMarker;
    return MakeRecordLine(name, fields.run, fields.setup);
}
