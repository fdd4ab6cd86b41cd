/*
 * Converts between a record line and its three fields, and holds two small text helpers.
 * splitrecord copies the views that SplitRecordFields takes, so its result may outlive the line.
 */
#include "launcher/logic/record_line.h"

RecordFields SplitRecordFields(std::string_view recordLine) {
    // Each caret moves on to the next field; text after a third caret
    // belongs to no field.
    RecordFields record;
    std::string_view* fields[] = {&record.name, &record.run, &record.setup};
    std::size_t start = 0;
    for (std::string_view* field : fields) {
        // Without a further caret stop is npos, and substr cuts the oversized length to the end of
        // the line: A^B gives name A, run B and an empty setup.
        const std::size_t stop = recordLine.find(kFieldSeparator, start);
        *field = recordLine.substr(start, stop - start);
        if (stop == std::string_view::npos)
            break;
        start = stop + 1;
    }
    return record;
}

Record splitrecord(std::string_view recordLine) {
    const RecordFields fields = SplitRecordFields(recordLine);
    return {std::string(fields.name), std::string(fields.run), std::string(fields.setup)};
}

std::string capitalizefirst(std::string text) {
    if (StartsLowerCase(text))
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string droplast(std::string_view text, std::size_t n) {
    // The size test keeps the unsigned subtraction from wrapping round.
    return std::string(text.substr(0, text.size() > n ? text.size() - n : 0));
}

std::string MakeRecordLine(std::string_view name, std::string_view run, std::string_view setup) {
    std::string line;
    line.reserve(name.size() + run.size() + setup.size() + 2);
    line += name;
    line += kFieldSeparator;
    line += run;
    line += kFieldSeparator;
    line += setup;
    return line;
}
