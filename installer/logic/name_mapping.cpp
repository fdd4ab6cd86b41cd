#include "installer/logic/name_mapping.h"

std::string MapFileName(std::string_view line) {
    if (line.empty() || line.back() != '_')
        return std::string(line);
    std::string name(line.substr(0, line.size() - 1));
    // Only the ASCII letters change: the media's names are plain ASCII, and
    // other bytes are left for the file system to judge.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (name.ends_with('x'))
        name += 'e';
    if (name.ends_with('l'))
        name += 'l';
    return name;
}
