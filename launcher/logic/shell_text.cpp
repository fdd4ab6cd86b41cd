#include "launcher/logic/shell_text.h"

#include "platform/ansi.h"

namespace {

// The length of the UTF-8 sequence that a lead byte starts; 1 for a byte
// that starts none, which the conversion then refuses.
std::size_t SequenceLength(unsigned char lead) {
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
        const std::string_view sequence = utf8.substr(at, SequenceLength(lead));
        // The platform's conversion gives "?" for what has no byte.
        const std::string byte = win::Utf8ToAnsi(sequence);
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
    // Most fields hold none of the bytes to encode and are appended whole.
    if (utf8.find_first_of("\t\n\r%") == std::string_view::npos) {
        out += utf8;
        return;
    }
    for (const char c : utf8) {
        switch (c) {
        case '\t':
            out += "%09";
            break;
        case '\n':
            out += "%0A";
            break;
        case '\r':
            out += "%0D";
            break;
        case '%':
            out += "%25";
            break;
        default:
            out += c;
        }
    }
}

ShownEntry ShownEntries::Of(std::string_view recordLine) {
    RecordFields fields = SplitRecordFields(recordLine);
    const EntryKind kind = IsWindowsName(fields.name) ? EntryKind::Win : EntryKind::Dos;
    if (kind == EntryKind::Win)
        fields.name.remove_suffix(1);
    const std::array<std::string_view, 3> ansi = {fields.name, fields.run, fields.setup};
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        texts_[i].clear();
        win::AppendAnsiAsUtf8(texts_[i], ansi[i]);
    }
    return {kind, texts_[0], texts_[1], texts_[2]};
}

void AppendTableLine(std::string& out, const ShownEntry& entry) {
    out += KindText(entry.kind);
    for (const std::string_view text : {entry.name, entry.run, entry.setup}) {
        out += '\t';
        AppendTableField(out, text);
    }
    out += '\n';
}
