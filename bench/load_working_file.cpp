// Loading the working file of the large configuration (300 agents, about
// 335 KB) against the least a program could do with it: read the file and
// split it into one hash map per section (section -> key -> value). Both run
// in interleaved rounds in the same process; the figures are the minimum and
// the median over the rounds, and their ratios.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench/bench_home.h"
#include "bench/interleaved_rounds.h"
#include "bench/large_office.h"
#include "core/schedule_file.h"
#include "core/working_state.h"

namespace {

using namespace kesta;

using Sections = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

// The baseline: the whole file read, then every "[name]" line starting a
// section and every "key=value" line put into it.
Sections ReadAndSplit(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);

    Sections sections;
    std::unordered_map<std::string, std::string>* current = nullptr;
    const std::string_view all = text;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            if (close != std::string_view::npos) current = &sections[std::string(line.substr(1, close - 1))];
            continue;
        }
        const auto eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        current->try_emplace(std::string(line.substr(0, eq)), line.substr(eq + 1));
    }
    return sections;
}

void BM_LoadAgainstReadAndSplit(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState saved = bench::LargeState(home.path());
    if (!SaveSchedule(saved, "")) std::abort();
    const std::string path = saved.gIniFile;
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto spread = bench::InterleavedRounds(
            rounds, {[&] {
                         Sections sections;
                         const double t = bench::SecondsOf([&] { sections = ReadAndSplit(path); });
                         if (sections.size() != 14) std::abort();
                         return t;
                     },
                     [&] {
                         WorkingState s = bench::Fresh(path);
                         const double t = bench::SecondsOf([&] {
                             if (!LoadSchedule(s, "")) std::abort();
                         });
                         if (s.gAgentCount != bench::AGENTS) std::abort();
                         return t;
                     }});
        state.counters["split_ms_min"] = spread[0].min * 1e3;
        state.counters["split_ms_median"] = spread[0].median * 1e3;
        state.counters["load_ms_min"] = spread[1].min * 1e3;
        state.counters["load_ms_median"] = spread[1].median * 1e3;
        state.counters["ratio_min"] = spread[1].min / spread[0].min;
        state.counters["ratio_median"] = spread[1].median / spread[0].median;
    }
}
// The argument is the number of rounds.
BENCHMARK(BM_LoadAgainstReadAndSplit)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
