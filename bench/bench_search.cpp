// Speed of the search box's lookup in catalogues of 1,000 to 100,000 entries:
// building the index after a change, and answering one typed text.

#include "common/text_order.h"
#include "launcher/logic/incremental_search.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

// A merged record list of mixed-case names, in the suite's sorted order.
std::vector<std::string> MakeMerged(std::size_t entries) {
    // The seed is fixed, so a given number of entries yields the same names from run to run and
    // timings can be compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < entries; ++i) {
        std::string name;
        // The first letter is a capital and a later one is a capital about one time in four, so
        // the sort meets names that differ in case early on.
        for (int k = 0; k < 8; ++k)
            name += static_cast<char>((k == 0 || random() % 4 == 0 ? 'A' : 'a') + letter(random));
        if (i % 3 == 0)
            name += '+';
        merged.push_back(name + "^C:\\GAMES\\" + name + "\\RUN.EXE^NONE");
    }
    std::stable_sort(merged.begin(), merged.end(), TextLess);
    return merged;
}

void BuildSearchIndex(benchmark::State& state) {
    const auto texts = MakeMerged(static_cast<std::size_t>(state.range(0)));
    // The views point into the strings of texts, so texts has to stay alive and unchanged while
    // they are used.
    const std::vector<std::string_view> merged(texts.begin(), texts.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(launcher::SearchIndex(merged));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BuildSearchIndex)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void FindTypedText(benchmark::State& state) {
    const auto texts = MakeMerged(static_cast<std::size_t>(state.range(0)));
    const std::vector<std::string_view> merged(texts.begin(), texts.end());
    const launcher::SearchIndex index(merged);
    // One-letter and longer texts in both cases. "Kob^" holds the mark that ends a name; names
    // here have eight letters, so no record begins with it.
    const std::vector<std::string> typed = {"A", "Mq", "Zzzz", "a", "Kob^"};
    // Runs on across iterations, so the reported time is an average over the five texts.
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.FoundLine(typed[next++ % typed.size()]));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FindTypedText)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace

BENCHMARK_MAIN();
