/*
 * Loads a help file and splits its text into topics, with an index from id to position. Read
 * collects the bytes under the size limit and hands them to Parse, which cuts out the topics, has
 * their markup cleaned and fills the index last; Find answers with positions in topics(). A topic
 * over the limits raises a failure that gains the topic's name in CleanTopic and the file's path
 * in Read.
 */
#include "platform/winhelp/help_file.h"

#include "common/text_order.h"
#include "platform/failure.h"
#include "platform/winhelp/topic_markup.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

// The value of name="..." in a tag's text; empty when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
    // The leading blank keeps the key from matching the end of a longer name: looking for id does
    // not find data-id="x".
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

// The topic with its text reduced to what a help file may hold; a topic over
// the limits is named in the failure.
HelpTopic CleanTopic(std::string id, std::string title, std::string_view body) {
    try {
        // Cleaning comes before id is moved from, because the handler below still needs id when
        // this raises.
        std::string clean = CleanTopicMarkup(body);
        return {std::move(id), std::move(title), std::move(clean)};
    } catch (const HelpFileTooComplex& tooComplex) {
        const std::string topic = id.empty() ? "a topic" : "topic \"" + id + "\"";
        throw HelpFileTooComplex(topic + " " + tooComplex.what());
    }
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
        // A topic without a closing tag runs on to the next closing tag in the text; when there is
        // none, min turns npos into the text's length.
        const std::size_t bodyEnd = std::min(text.find(kClose, tagEnd), text.size());
        file.topics_.push_back(CleanTopic(Attribute(tag, "id"), Attribute(tag, "title"),
                                          text.substr(tagEnd + 1, bodyEnd - tagEnd - 1)));
        position = std::min(bodyEnd + kClose.size(), text.size());
    }
    // Limits the caption search to the text ahead of the first topic, so a <helptitle> inside a
    // topic is not taken for the window's caption.
    const std::size_t firstTopic = std::min(text.find(kOpen), text.size());
    file.title_ = Between(text, "<helptitle>", "</helptitle>", 0, firstTopic).value_or("");
    // Gives a parsed file at least one topic, which HelpWindow::ShowContents relies on when it
    // shows position 0.
    if (file.topics_.empty())
        file.topics_.push_back(CleanTopic("", "", text));
    // The first of two topics with one id is the one that links reach.
    for (std::size_t index = 0; index < file.topics_.size(); ++index)
        file.byId_.emplace(file.topics_[index].id, index);
    return file;
}

HelpFile HelpFile::Read(const std::filesystem::path& hostFile, const std::string& windowsPath) {
    std::ifstream in(hostFile, std::ios::binary);
    if (!in)
        throw win::Failure("Cannot open file " + windowsPath);
    const std::string cannotShow = "Cannot show help file " + windowsPath + ": ";
    std::string content;
    std::array<char, 64 * 1024> buffer;
    // The last block is usually short, which makes read fail although bytes arrived, so gcount is
    // tested too. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        content.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so an oversized file is given up without being read whole.
        // Exactly 16 MB is still accepted.
        if (content.size() > kMaxHelpFileBytes)
            throw win::Failure(cannotShow + "it is larger than " +
                               std::to_string(kMaxHelpFileBytes / (1024 * 1024)) + " MB");
    }
    // Reaching the end sets the eof and fail bits but not bad, which marks a real read error.
    if (in.bad())
        throw win::Failure("Cannot open file " + windowsPath);
    try {
        return Parse(content);
    } catch (const HelpFileTooComplex& tooComplex) {
        throw win::Failure(cannotShow + tooComplex.what());
    }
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
