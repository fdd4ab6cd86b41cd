/*
 * Splits a registry file's text into a header and one section per key, joins the parts again, and
 * compares sections by value. Sections stay raw text, so unedited ones are printed back unchanged.
 * Text is passed in and handed back; no file is opened here.
 */
#include "platform/wine_registry.h"

#include "platform/drives.h"

namespace fs = std::filesystem;

namespace win {
namespace {

// The key that a section's header line names: between its '[' and the last
// ']'.
std::string KeyOf(std::string_view header) {
    // The last ']' counts, as a key may hold one itself: "[a]b] 12" gives "a]b". Without any, the
    // key is empty.
    const std::size_t end = header.rfind(']');
    return std::string(header.substr(1, end == std::string_view::npos ? 0 : end - 1));
}

// The section's value lines, without its header line and its "#time=" line.
std::string ValuesOf(std::string_view section) {
    std::string values;
    std::size_t start = section.find('\n');
    while (start != std::string_view::npos && start + 1 < section.size()) {
        const std::size_t end = section.find('\n', start + 1);
        const std::string_view line = section.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        if (!line.starts_with("#time="))
            values.append(line).push_back('\n');
        start = end;
    }
    return values;
}

} // namespace

std::vector<std::string> WineRegistryFileNames() {
    return {"system.reg", "user.reg", "userdef.reg"};
}

fs::path WineRegistryFile(const std::string& name) {
    return RootDirectory() / "wine" / name;
}

RegistryText ParseRegistryText(std::string_view text) {
    RegistryText registry;
    std::string* into = &registry.header;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with('[')) {
            const std::string key = KeyOf(line);
            if (!registry.sections.contains(key))
                registry.keys.push_back(key);
            // Later insertions leave this pointer valid, even when the map rehashes. A repeated
            // key keeps its first place in the order but its last section's text.
            into = &registry.sections[key];
            into->clear();
        }
        into->append(line);
        start = end;
    }
    return registry;
}

std::string PrintRegistryText(const RegistryText& registry) {
    std::string text = registry.header;
    // A key without a section is skipped, so erasing the section drops it; a new section is
    // printed only once its key is listed.
    for (const std::string& key : registry.keys)
        if (const auto section = registry.sections.find(key); section != registry.sections.end())
            text += section->second;
    return text;
}

bool SameRegistryValues(std::string_view one, std::string_view other) {
    return ValuesOf(one) == ValuesOf(other);
}

} // namespace win
