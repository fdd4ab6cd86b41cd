/*
 * Builds made-up launcher catalogues from a fixed random seed, as lines in memory or as files.
 * MakeCatalogue picks a title for an entry, varies its letter case, derives a folder from it and
 * appends four lines to one flat list. WriteLauncherFiles passes such a list through a Catalogue
 * and saves the result with a small settings file. The sequence of random draws decides the
 * outcome, so adding or moving a draw changes the entries that follow.
 */
#include "bench/launcher_catalogue.h"

#include "launcher/logic/catalogue.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Titles that a collection holds many times over, the most common first.
const char* const kCommonTitles[] = {
    "Setup",          "Install",         "Doom II",          "Doom",          "SETUP",
    "setup",          "Quake",           "Read Me",          "Uninstall",     "Tetris",
    "Solitaire",      "Civilization",    "SimCity 2000",     "Duke Nukem 3D", "Lemmings",
    "Commander Keen", "Wolfenstein 3D",  "Prince of Persia", "Minesweeper",   "Heretic",
    "Hexen",          "Warcraft II",     "Descent",          "X-Wing",        "Myst",
    "The Settlers",   "Jazz Jackrabbit", "Pinball",          "Chess",         "\xC9lan Vital",
    "\xE9tudes",      "Z\xFCrich Tram",  "Install Shield",   "Config",        "Drivers"};

// Words for titles that are nearly unique.
const char* const kWords[] = {"Space",  "Quest",   "Dark",    "Castle",  "Racing", "Star",
                              "Empire", "Legend",  "Dungeon", "Galaxy",  "Island", "Tank",
                              "Ninja",  "Dragon",  "Magic",   "Zone",    "Flight", "Golf",
                              "Maze",   "Kingdom", "Robot",   "Pirates", "Alien",  "Word"};

// Changes the letters a to z only, so Windows-1252 letters such as \xE9 keep their case.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Keeps the first eight ASCII letters and digits, in capitals, and adds the entry number modulo
// 1000: "Doom II" as entry 1234 gives "DOOMII.234". The same title exactly 1000 entries later gets
// the same folder.
std::string Folder(const std::string& name, std::size_t entry) {
    std::string folder;
    for (const char c : Upper(name))
        if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && folder.size() < 8)
            folder += c;
    return folder + "." + std::to_string(entry % 1000);
}

} // namespace

LineList MakeCatalogue(std::size_t entries) {
    std::mt19937 random(1);
    const auto below = [&random](std::size_t limit) { return random() % limit; };
    // The common titles are drawn with falling likelihood.
    const auto common = [&]() -> std::string {
        // Squaring u, which lies below 1, pulls the index towards 0 and keeps it inside the table.
        // With 35 titles, u = 0.5 gives 0.25 * 35 = 8.75, so half of the draws fall on the first
        // nine.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        return kCommonTitles[static_cast<std::size_t>(u * u * std::size(kCommonTitles))];
    };
    std::vector<std::string> lines;
    lines.reserve(entries * 4);
    for (std::size_t i = 0; i < entries; ++i) {
        std::string name;
        // About 35% bare common titles, 30% common titles with a number or year, and 35% two words
        // with a number.
        const std::size_t kind = below(100);
        if (kind < 35)
            name = common();
        else if (kind < 65)
            name = common() + (below(2) ? " " + std::to_string(1 + below(20))
                                        : " (" + std::to_string(1985 + below(15)) + ")");
        else
            name = std::string(kWords[below(std::size(kWords))]) + " " +
                   kWords[below(std::size(kWords))] + " " + std::to_string(below(1000));
        // About 5% of the names lose their leading capital and 2% turn to capitals throughout.
        const std::size_t casing = below(100);
        if (casing < 5)
            name[0] = static_cast<char>(name[0] >= 'A' && name[0] <= 'Z' ? name[0] + 32 : name[0]);
        else if (casing < 7)
            name = Upper(name);
        const std::string folder = "C:\\GAMES\\" + Folder(name, i);
        const bool windows = below(100) < 35;
        // An entry is four lines: the title, with "+" for a Windows program, the program, the
        // installer or NONE, and a single space. The reserve above counts on four.
        lines.push_back(windows ? name + "+" : name);
        lines.push_back(folder + (windows ? "\\PROGRAM.EXE" : "\\GAME.EXE"));
        lines.push_back(below(2) ? std::string("NONE") : folder + "\\INSTALL.EXE");
        lines.emplace_back(" ");
    }
    return LineList(std::move(lines));
}

void WriteLauncherFiles(std::size_t entries) {
    // As the launcher saves it: in the merged list's order, names capitalised.
    Catalogue catalogue;
    catalogue.rawdata = MakeCatalogue(entries);
    catalogue.loadlists();
    catalogue.rebuildraw();
    catalogue.rawdata.saveToFile("C:\\WINDOWS\\games.ini");
    LineList settings;
    settings.add(":runc");
    settings.add("false");
    settings.saveToFile("C:\\WINDOWS\\tess.ini");
}

void CatalogueSizes(benchmark::internal::Benchmark* run) {
    run->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    run->Complexity(benchmark::oNLogN);
}
