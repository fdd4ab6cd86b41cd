/*
 * Turns UTF-8 text into the catalogue's single-byte text and turns record lines back into UTF-8
 * for output. ToExactAnsi goes character by character and stops at the first one it cannot
 * convert. In the other direction ShownEntries::Of splits a record line into views, and
 * AppendTableLine writes these with AppendTableField. The Append functions add to the caller's
 * string without clearing it, so a whole listing can grow in one buffer.
 */
#include "launcher/logic/shell_text.h"

#include "platform/ansi.h"

namespace {

// The length of the UTF-8 sequence that a lead byte starts; 1 for a byte
// that starts none, which the conversion then refuses.
std::size_t SequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so the two bytes C3 A9
    // are converted together.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

ExactAnsi ToExactAnsi(std::string_view utf8) {
    ExactAnsi result;
    result.text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            result.text += static_cast<char>(lead);
            ++at;
            continue;
        }
        // substr stops at the end of the text, so a sequence cut short there yields a shorter
        // view, and the failure then reports the shorter length.
        const std::string_view sequence = utf8.substr(at, SequenceLength(lead));
        // The platform's conversion gives "?" for what has no byte.
        const std::string byte = win::Utf8ToAnsi(sequence);
        // A real question mark is below 0x80 and was copied above, so a "?" here can only mean a
        // failed conversion. On failure result.text keeps what was converted so far.
        if (byte.size() != 1 || byte == "?") {
            result.failure = Unconvertible{at, sequence.size()};
            return result;
        }
        result.text += byte;
        at += sequence.size();
    }
    return result;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string_view KindText(EntryKind kind) {
    switch (kind) {
    case EntryKind::Dos:
        return "DOS";
    case EntryKind::Win:
        return "Windows";
    }
    return {};
}

void AppendTableField(std::string& out, std::string_view utf8) {
    // The bytes between those encoded are appended a run at a time.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char* encoded = nullptr;
        switch (utf8[i]) {
        case '\t':
            encoded = "%09";
            break;
        case '\n':
            encoded = "%0A";
            break;
        case '\r':
            encoded = "%0D";
            break;
        case '%':
            encoded = "%25";
            break;
        default:
            continue;
        }
        // For "a%b" this appends "a" and "%25"; the "b" follows after the loop.
        out.append(utf8.substr(plain, i - plain)).append(encoded);
        plain = i + 1;
    }
    out.append(utf8.substr(plain));
}

ShownEntry ShownEntries::Of(std::string_view recordLine) {
    RecordFields fields = SplitRecordFields(recordLine);
    const EntryKind kind = IsWindowsName(fields.name) ? EntryKind::Win : EntryKind::Dos;
    if (kind == EntryKind::Win)
        fields.name.remove_suffix(1);
    std::array<std::string_view, 3> shown = {fields.name, fields.run, fields.setup};
    // A text of bytes below 0x80 is its own UTF-8 and is shown as it stands.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (win::IsAscii(shown[i]))
            continue;
        // The appending call needs an empty buffer, or the previous entry's text would stay in
        // front.
        texts_[i].clear();
        win::AppendAnsiAsUtf8(texts_[i], shown[i]);
        shown[i] = texts_[i];
    }
    return {kind, shown[0], shown[1], shown[2]};
}

void AppendTableLine(std::string& out, const ShownEntry& entry) {
    out += KindText(entry.kind);
    for (const std::string_view text : {entry.name, entry.run, entry.setup}) {
        out += '\t';
        AppendTableField(out, text);
    }
    out += '\n';
}
