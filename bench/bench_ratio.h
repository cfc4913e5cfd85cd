// bench/bench_ratio.h: what every benchmark here shares: a console reporter that keeps each
// run's real time and counters by name, and the main() that runs the benchmarks through it and
// then prints the benchmark's own ratios against its baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace quillane::bench {

// Prints as the console reporter does, and remembers what each run measured.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto& [name, c] : r.counters) counters_[name] = c.value;
        }
    }

    // The real time of the run NAME in its own unit (as benchmark_name() spells it); 0 when it
    // did not run. A benchmark run in repetitions gives the median of them.
    double time(const std::string& name) const {
        if (auto it = times_.find(name + "_median"); it != times_.end()) return it->second;   // repeated from the command line
        for (auto it = times_.lower_bound(name + "/repeats:"); it != times_.end(); ++it) {
            const std::string& key = it->first;
            if (key.compare(0, name.size() + 9, name + "/repeats:") != 0) break;
            if (key.size() >= 7 && key.compare(key.size() - 7, 7, "_median") == 0) return it->second;
        }
        auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }

    // The counter NAME as the last run that reported it left it; 0 when none did.
    double counter(const std::string& name) const {
        auto it = counters_.find(name);
        return it == counters_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
};

// The whole main() of a benchmark: runs the benchmarks the command line selects, then calls
// SUMMARY, which prints the ratios. A SUMMARY that takes a RatioReporter gets the times and
// counters the runs reported; one without arguments keeps its own figures, and the runs are
// shown by the library's own reporter, as its command-line flags set it up.
template <class Summary>
int run_with_ratios(int argc, char** argv, Summary summary) {
    benchmark::Initialize(&argc, argv);
    if constexpr (std::is_invocable_v<Summary, const RatioReporter&>) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        summary(static_cast<const RatioReporter&>(reporter));
    } else {
        benchmark::RunSpecifiedBenchmarks();
        summary();
    }
    benchmark::Shutdown();
    return 0;
}

// kInterleaved before SUMMARY: the repetitions of all the benchmarks run in a random interleaving,
// so that a baseline and what is measured against it meet the same moments of a shared machine's
// load (a flag on the command line still decides).
struct Interleaved {};
inline constexpr Interleaved kInterleaved{};

template <class Summary>
int run_with_ratios(int argc, char** argv, Interleaved, Summary summary) {
    std::vector<char*> args(argv, argv + argc + 1);   // with the closing null
    static char flag[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, flag);
    return run_with_ratios(static_cast<int>(args.size()) - 1, args.data(), summary);
}

}  // namespace quillane::bench
