/*
 * Writes fields as CSV text and reads such text back one record at a time. The reader views the
 * caller's text, which has to outlive it, and moves a position and a line counter through it
 * together. Next reads a field, then looks at the character left under the position: a comma leads
 * to another field, anything else ends the record. The first malformed field sets the failure, and
 * from then on Next gives nothing.
 */
#include "launcher/logic/catalogue_csv.h"

#include <algorithm>

void AppendCsvField(std::string& out, std::string_view field) {
    // One reading finds whether the field needs its quotes.
    const bool plain = std::none_of(field.begin(), field.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            out += ',';
        first = false;
        AppendCsvField(out, field);
    }
    out += "\r\n";
}

std::size_t LineBreaksIn(std::string_view text) {
    std::size_t breaks = 0;
    // A CR before an LF is left for the LF to count, so "a\r\nb\rc" gives 2.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    return breaks;
}

bool CsvReader::AtRecordEnd() const {
    return at_ == text_.size() || text_[at_] == '\r' || text_[at_] == '\n';
}

void CsvReader::SkipRecordEnd() {
    if (at_ == text_.size())
        return;
    // CR LF, or a lone CR or LF.
    if (text_[at_++] == '\r' && at_ < text_.size() && text_[at_] == '\n')
        ++at_;
    ++line_;
}

bool CsvReader::ReadField(CsvField& field) {
    field.line = line_;
    field.text.clear();
    // An unquoted field stops before its comma or line break, which stays for Next to handle. It
    // may be empty: "a," gives two fields, the second read at the very end of the text.
    if (at_ == text_.size() || text_[at_] != '"') {
        const std::size_t end = text_.find_first_of(",\r\n", at_);
        const std::string_view plain =
            text_.substr(at_, end == std::string_view::npos ? text_.size() - at_ : end - at_);
        if (plain.find('"') != std::string_view::npos) {
            failure_ = "Line " + std::to_string(line_) +
                       ": a quote inside a field that does not start with one.";
            return false;
        }
        field.text = plain;
        at_ += plain.size();
        return true;
    }
    ++at_;
    for (;;) {
        const std::size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos) {
            failure_ = "Line " + std::to_string(field.line) + ": a quoted field that never ends.";
            return false;
        }
        const std::string_view part = text_.substr(at_, quote - at_);
        field.text += part;
        // Breaks inside quotes belong to the field but still move the counter, so later records
        // and failures name the right line of the file.
        line_ += LineBreaksIn(part);
        at_ = quote + 1;
        // A doubled quote stands for one: "a""b" is read as the part a, a quote, then the part b.
        if (at_ < text_.size() && text_[at_] == '"') {
            field.text += '"';
            ++at_;
            continue;
        }
        if (at_ < text_.size() && text_[at_] != ',' && !AtRecordEnd()) {
            failure_ =
                "Line " + std::to_string(line_) + ": text after the closing quote of a field.";
            return false;
        }
        return true;
    }
}

std::optional<CsvRecord> CsvReader::Next() {
    // A text that ends in a line break stops here without an extra record, while a blank line
    // further up gives a record of one empty field.
    if (failure_ || at_ == text_.size())
        return std::nullopt;
    CsvRecord record;
    record.line = line_;
    for (;;) {
        CsvField field;
        if (!ReadField(field))
            return std::nullopt;
        record.fields.push_back(std::move(field));
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
        }
        SkipRecordEnd();
        return record;
    }
}
