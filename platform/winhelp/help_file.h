#pragma once
// A help file of the stand-in's help engine.
//
// The file is Windows-1252 text holding all its topics:
//
//   <helptitle>Caption of the help window</helptitle>
//   <topic id="contents" title="Contents">
//   ...the topic's text...
//   </topic>
//   <topic id="intro" title="Getting started">
//   ...
//   </topic>
//
// The first topic is the contents topic. A topic's text is a small subset
// of HTML as Qt's rich text shows it (h1-h3, p, br, b, i, u, tt, ul, ol, li,
// table); <a href="#intro"> links to the topic whose id is "intro". Other
// markup is dropped as the file is read, and a file is refused when it is
// larger than kMaxHelpFileBytes or a topic is over the limits of
// topic_markup.h: a help file can make the engine load nothing from outside
// it, and cannot make it work without end. Ids are
// matched without regard to case. Text outside topics is ignored, and a file
// without any topic is shown whole as its contents topic. <helptitle> is
// optional; without it the window is captioned with the file's name.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxHelpFileBytes = 16 * 1024 * 1024;

struct HelpTopic {
    std::string id;
    std::string title;
    std::string body;
};

class HelpFile {
  public:
    // Raises HelpFileTooComplex when a topic is over the limits.
    static HelpFile Parse(std::string_view text);
    // Raises the standard file error when the file cannot be read, and a
    // failure saying why when it is over the limits.
    static HelpFile Read(const std::filesystem::path& hostFile, const std::string& windowsPath);

    const std::string& title() const { return title_; }
    const std::vector<HelpTopic>& topics() const { return topics_; }
    // The position of the topic with this id.
    std::optional<std::size_t> Find(std::string_view id) const;

  private:
    std::string title_;
    std::vector<HelpTopic> topics_;
    struct IdLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, std::size_t, IdLess> byId_;
};
