// Speed of the help engine's file reader with 1,000 to 100,000 topics, each
// linking to the next: reading the whole file, and finding a topic by id.

#include "platform/winhelp/help_file.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string MakeHelpFile(long topics) {
    std::string text = "<helptitle>Large Help</helptitle>\r\n";
    for (long i = 0; i < topics; ++i)
        text += "<topic id=\"t" + std::to_string(i) + "\" title=\"Topic " + std::to_string(i) +
                "\">\r\n<p>Some text about this topic, then <a href=\"#t" + std::to_string(i + 1) +
                "\">the next one</a>.</p>\r\n</topic>\r\n";
    return text;
}

void ParseHelpFile(benchmark::State& state) {
    const std::string text = MakeHelpFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpFile::Parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseHelpFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void FindTopic(benchmark::State& state) {
    const HelpFile file = HelpFile::Parse(MakeHelpFile(state.range(0)));
    const std::string last = "T" + std::to_string(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Find(last));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FindTopic)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace

BENCHMARK_MAIN();
