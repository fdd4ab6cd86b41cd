#include "platform/winhelp/help_file.h"

#include "common/text_order.h"
#include "platform/failure.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// The value of name="..." in a tag's text; empty when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t start = tag.find(key);
    if (start == std::string_view::npos)
        return {};
    const std::size_t valueStart = start + key.size();
    const std::size_t valueEnd = tag.find('"', valueStart);
    if (valueEnd == std::string_view::npos)
        return {};
    return std::string(tag.substr(valueStart, valueEnd - valueStart));
}

// The text between an opening and a closing tag, from `from` on.
std::optional<std::string> Between(std::string_view text, std::string_view open,
                                   std::string_view close, std::size_t from, std::size_t to) {
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos || start >= to)
        return std::nullopt;
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(start + open.size(), end - start - open.size()));
}

} // namespace

HelpFile HelpFile::Parse(std::string_view text) {
    constexpr std::string_view kOpen = "<topic";
    constexpr std::string_view kClose = "</topic>";
    HelpFile file;
    std::size_t position = 0;
    while (true) {
        const std::size_t start = text.find(kOpen, position);
        const std::size_t tagEnd =
            start == std::string_view::npos ? std::string_view::npos : text.find('>', start);
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(start, tagEnd - start);
        const std::size_t bodyEnd = std::min(text.find(kClose, tagEnd), text.size());
        file.topics_.push_back({Attribute(tag, "id"), Attribute(tag, "title"),
                                std::string(text.substr(tagEnd + 1, bodyEnd - tagEnd - 1))});
        position = std::min(bodyEnd + kClose.size(), text.size());
    }
    const std::size_t firstTopic = std::min(text.find(kOpen), text.size());
    file.title_ = Between(text, "<helptitle>", "</helptitle>", 0, firstTopic).value_or("");
    if (file.topics_.empty())
        file.topics_.push_back({"", "", std::string(text)});
    // The first of two topics with one id is the one that links reach.
    for (std::size_t index = 0; index < file.topics_.size(); ++index)
        file.byId_.emplace(file.topics_[index].id, index);
    return file;
}

HelpFile HelpFile::Read(const std::filesystem::path& hostFile, const std::string& windowsPath) {
    std::ifstream in(hostFile, std::ios::binary);
    std::ostringstream content;
    if (!in || !(content << in.rdbuf()))
        throw win::Failure("Cannot open file " + windowsPath);
    return Parse(content.str());
}

std::optional<std::size_t> HelpFile::Find(std::string_view id) const {
    const auto found = byId_.find(id);
    if (found == byId_.end())
        return std::nullopt;
    return found->second;
}

bool HelpFile::IdLess::operator()(std::string_view a, std::string_view b) const {
    return TextLess(a, b);
}
