#include "bench/launcher_catalogue.h"

#include <random>
#include <string>

LineList MakeCatalogue(std::size_t entries) {
    std::mt19937 random(1);
    static const char* const words[] = {"Chess",  "doom", "Pinball", "zork", "Tetris",
                                        "flight", "Golf", "\xE9lan", "Maze", "quest"};
    LineList raw;
    for (std::size_t i = 0; i < entries; ++i) {
        std::string name = std::string(words[random() % std::size(words)]) + " " +
                           std::to_string(random() % 1000000);
        if (i % 3 == 0)
            name += "+";
        raw.add(name);
        raw.add("C:\\GAMES\\PROG" + std::to_string(i) + "\\RUN.EXE");
        raw.add(i % 2 ? "NONE" : "C:\\GAMES\\PROG" + std::to_string(i) + "\\SETUP.EXE");
        raw.add(" ");
    }
    return raw;
}

void WriteLauncherFiles(std::size_t entries) {
    MakeCatalogue(entries).saveToFile("C:\\WINDOWS\\games.ini");
    LineList settings;
    settings.add(":runc");
    settings.add("false");
    settings.saveToFile("C:\\WINDOWS\\tess.ini");
}

void CatalogueSizes(benchmark::internal::Benchmark* run) {
    run->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
    run->Complexity(benchmark::oNLogN);
}
