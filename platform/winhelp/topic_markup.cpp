#include "platform/winhelp/topic_markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace {

// How a kept tag takes part in the nesting: containers stay open until
// closed; blocks end at the next one of their kind, so Qt never nests them.
enum class Nesting { Container, Block, Empty };

struct KeptTag {
    std::string_view name;
    Nesting nesting;
};

constexpr std::array<KeptTag, 17> kKeptTags = {{
    {"a", Nesting::Container},
    {"b", Nesting::Container},
    {"i", Nesting::Container},
    {"u", Nesting::Container},
    {"tt", Nesting::Container},
    {"ul", Nesting::Container},
    {"ol", Nesting::Container},
    {"table", Nesting::Container},
    {"h1", Nesting::Block},
    {"h2", Nesting::Block},
    {"h3", Nesting::Block},
    {"p", Nesting::Block},
    {"li", Nesting::Block},
    {"tr", Nesting::Block},
    {"td", Nesting::Block},
    {"th", Nesting::Block},
    {"br", Nesting::Empty},
}};

// Tags whose text is no part of what a topic shows.
constexpr std::array<std::string_view, 4> kHiddenTags = {"style", "script", "head", "title"};

constexpr std::array<std::string_view, 3> kTableNumbers = {"border", "cellpadding", "cellspacing"};
constexpr int kMaxTableNumber = 20;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

const KeptTag* FindKept(std::string_view name) {
    const auto found = std::find_if(kKeptTags.begin(), kKeptTags.end(),
                                    [&](const KeptTag& tag) { return tag.name == name; });
    return found == kKeptTags.end() ? nullptr : &*found;
}

struct Attribute {
    std::string name; // in lower case
    std::string value;
};

// One tag as written: <name attributes> or </name>.
struct Tag {
    std::string name; // in lower case
    bool closing = false;
    std::vector<Attribute> attributes;
    std::size_t end = 0; // just after its '>'
};

// The tag starting at text[start] == '<'; none when no tag starts there or
// it has no end.
std::optional<Tag> ReadTag(std::string_view text, std::size_t start) {
    Tag tag;
    std::size_t at = start + 1;
    if (at < text.size() && text[at] == '/') {
        tag.closing = true;
        ++at;
    }
    if (at >= text.size() || !IsLetter(text[at]))
        return std::nullopt;
    const std::size_t nameStart = at;
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])))
        ++at;
    tag.name = Lower(text.substr(nameStart, at - nameStart));
    while (at < text.size()) {
        const char c = text[at];
        if (c == '>') {
            tag.end = at + 1;
            return tag;
        }
        if (IsSpace(c) || c == '/') {
            ++at;
            continue;
        }
        Attribute attribute;
        const std::size_t attributeStart = at;
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>')
            ++at;
        attribute.name = Lower(text.substr(attributeStart, at - attributeStart));
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] == '=') {
            ++at;
            while (at < text.size() && IsSpace(text[at]))
                ++at;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                const std::size_t close = text.find(text[at], at + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                attribute.value = std::string(text.substr(at + 1, close - at - 1));
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                while (at < text.size() && !IsSpace(text[at]) && text[at] != '>')
                    ++at;
                attribute.value = std::string(text.substr(valueStart, at - valueStart));
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
    return std::nullopt;
}

// An attribute's value between double quotes. Entities in it are left for
// Qt to read, as they would be in the tag as written.
void AppendQuotedValue(std::string& out, std::string_view value) {
    for (const char c : value) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// A number of digits only, made no larger than kMaxTableNumber.
std::optional<int> SmallNumber(std::string_view value) {
    if (value.empty())
        return std::nullopt;
    int number = 0;
    for (const char c : value) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return std::nullopt;
        number = std::min(number * 10 + (c - '0'), kMaxTableNumber);
    }
    return number;
}

// The attributes of an opening tag that are kept, as written out.
std::string KeptAttributes(const Tag& tag) {
    std::string kept;
    for (const Attribute& attribute : tag.attributes) {
        if (tag.name == "a" && attribute.name == "href" && attribute.value.starts_with('#')) {
            kept += " href=\"";
            AppendQuotedValue(kept, attribute.value);
            kept += '"';
        } else if (tag.name == "table" && std::find(kTableNumbers.begin(), kTableNumbers.end(),
                                                    attribute.name) != kTableNumbers.end()) {
            if (const auto number = SmallNumber(attribute.value))
                kept += " " + attribute.name + "=\"" + std::to_string(*number) + '"';
        }
    }
    return kept;
}

// Where the text hidden by an opening tag of this name ends: after its
// closing tag, or at the end of the topic.
std::size_t HiddenTextEnd(std::string_view text, std::size_t from, std::string_view name) {
    for (std::size_t at = text.find("</", from); at != std::string_view::npos;
         at = text.find("</", at + 2)) {
        if (Lower(text.substr(at + 2, name.size())) != name)
            continue;
        const std::size_t end = text.find('>', at);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    return text.size();
}

// Where the markup that starts at text[start] with "<!" or "<?" ends.
std::size_t DeclarationEnd(std::string_view text, std::size_t start) {
    const bool comment = text.substr(start, 4) == "<!--";
    const std::size_t end = text.find(comment ? "-->" : ">", start + 2);
    if (end == std::string_view::npos)
        return text.size();
    return end + (comment ? 3 : 1);
}

// The containers open at a point of the topic, checked against the limits.
class OpenContainers {
  public:
    void Open(const std::string& name) {
        open_.push_back(name);
        if (name == "table")
            ++tables_;
        if (open_.size() > kMaxNesting)
            throw HelpFileTooComplex("nests its markup more than " + std::to_string(kMaxNesting) +
                                     " deep");
        if (tables_ > kMaxTableNesting)
            throw HelpFileTooComplex("nests tables more than " + std::to_string(kMaxTableNesting) +
                                     " deep");
    }
    // False when no container of this name is open: such a closing tag is
    // left out.
    bool Close(const std::string& name) {
        const auto found = std::find(open_.rbegin(), open_.rend(), name);
        if (found == open_.rend())
            return false;
        const auto first = found.base() - 1;
        tables_ -= static_cast<std::size_t>(std::count(first, open_.end(), "table"));
        open_.erase(first, open_.end());
        return true;
    }

  private:
    std::vector<std::string> open_;
    std::size_t tables_ = 0;
};

} // namespace

std::string CleanTopicMarkup(std::string_view text) {
    if (text.size() > kMaxTopicBytes)
        throw HelpFileTooComplex("is larger than " + std::to_string(kMaxTopicBytes / 1024) + " KB");
    std::string clean;
    clean.reserve(text.size());
    OpenContainers containers;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        clean.append(text.substr(at, std::min(open, text.size()) - at));
        if (open == std::string_view::npos)
            break;
        const char next = open + 1 < text.size() ? text[open + 1] : '\0';
        if (next == '!' || next == '?') {
            at = DeclarationEnd(text, open);
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text, open);
        if (!tag) {
            clean += "&lt;";
            at = open + 1;
            continue;
        }
        at = tag->end;
        if (!tag->closing &&
            std::find(kHiddenTags.begin(), kHiddenTags.end(), tag->name) != kHiddenTags.end()) {
            at = HiddenTextEnd(text, at, tag->name);
            continue;
        }
        const KeptTag* kept = FindKept(tag->name);
        if (!kept)
            continue;
        if (tag->closing) {
            if (kept->nesting == Nesting::Container && !containers.Close(tag->name))
                continue;
            if (kept->nesting != Nesting::Empty)
                clean += "</" + tag->name + ">";
            continue;
        }
        if (kept->nesting == Nesting::Container)
            containers.Open(tag->name);
        clean += "<" + tag->name + KeptAttributes(*tag) + ">";
    }
    return clean;
}
