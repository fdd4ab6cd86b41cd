#pragma once
// Comma-separated values as RFC 4180 has them: records ended by CR LF,
// fields separated by commas, a field quoted when it holds a comma, a quote,
// a CR or an LF, and a quote inside a quoted field doubled. Reading also
// takes records ended by a lone LF or CR, and a last record without an end.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Appends one field, quoted when it needs it.
void AppendCsvField(std::string& out, std::string_view field);
// Appends one record, ended by CR LF.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

struct CsvField {
    std::string text;
    std::size_t line; // of the file, from 1, on which the field starts
};

struct CsvRecord {
    std::vector<CsvField> fields;
    std::size_t line; // on which the record starts
};

// The number of line breaks in a text: CR LF, a lone LF and a lone CR each
// count once.
std::size_t LineBreaksIn(std::string_view text);

// Reads the records of a text one after the other.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record; none at the end of the text or when the text is not
    // well formed there (Failure() then says where and why).
    std::optional<CsvRecord> Next();
    const std::optional<std::string>& Failure() const { return failure_; }

  private:
    // Reads one field from the current position into `field`; false when it
    // is malformed.
    bool ReadField(CsvField& field);
    bool AtRecordEnd() const;
    void SkipRecordEnd();

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::optional<std::string> failure_;
};
