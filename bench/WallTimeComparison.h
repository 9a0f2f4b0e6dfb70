#pragma once

// What the benchmarks that set our code against a shell tool share: running the tool with its output on
// /dev/null, the processor time of such children, a reporter that keeps each benchmark's wall time per
// iteration so the two sides can be compared at the end, and the median of alternating rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/text/FixedNotation.h"

extern char** environ;

namespace tolvane::bench {

// Runs a program with its output on /dev/null; false when it could not start or did not exit with 0.
inline bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The middle value of `values` (the upper of the two middle ones for an even count); -1 for none.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// Rounds that set our side against another, one run of each a round. The sides take turns at going first, since
// the second runs while the system still settles the first one's work (a file being written out, caches).
class AlternatingRounds {
public:
    bool oursFirst() const { return ratios_.size() % 2 == 0; }
    void add(double ours, double theirs) {
        ours_.push_back(ours);
        theirs_.push_back(theirs);
        ratios_.push_back(ours / theirs);
        added_.push_back(ours - theirs);
    }
    bool empty() const { return ratios_.empty(); }
    double oursMedian() const { return median(ours_); }
    double theirsMedian() const { return median(theirs_); }
    // Our side's time over theirs, the median of the rounds' ratios.
    double ratioMedian() const { return median(ratios_); }
    // What our side takes beyond theirs, the median over the rounds.
    double addedMedian() const { return median(added_); }
    // "<ours> x ms, <theirs> y ms (medians of N alternating rounds); per round <ours> over <theirs> Rx (median,
    // rounds from Ax to Bx; target <target>)", the times with `decimals` digits.
    std::string summary(const std::string& oursLabel, const std::string& theirsLabel, const std::string& target,
                        int decimals) const {
        using text::fixedNotation;
        const auto [lowest, highest] = std::minmax_element(ratios_.begin(), ratios_.end());
        return oursLabel + ' ' + fixedNotation(oursMedian(), decimals) + " ms, " + theirsLabel + ' ' +
               fixedNotation(theirsMedian(), decimals) + " ms (medians of " + std::to_string(ratios_.size()) +
               " alternating rounds); per round " + oursLabel + " over " + theirsLabel + ' ' +
               fixedNotation(median(ratios_), 2) + "x (median, rounds from " + fixedNotation(*lowest, 2) + "x to " +
               fixedNotation(*highest, 2) + "x; target " + target + ")";
    }

    // "<ours> x ms, <theirs> y ms (medians of N alternating rounds); per round <ours> takes D ms more (median,
    // rounds from A to B ms; target <target>)", for a target said as time added rather than as a ratio.
    std::string addedSummary(const std::string& oursLabel, const std::string& theirsLabel, const std::string& target,
                             int decimals) const {
        using text::fixedNotation;
        if (added_.empty()) return oursLabel + ": no rounds";
        const auto [lowest, highest] = std::minmax_element(added_.begin(), added_.end());
        return oursLabel + ' ' + fixedNotation(oursMedian(), decimals) + " ms, " + theirsLabel + ' ' +
               fixedNotation(theirsMedian(), decimals) + " ms (medians of " + std::to_string(added_.size()) +
               " alternating rounds); per round " + oursLabel + " takes " + fixedNotation(addedMedian(), decimals) +
               " ms more (median, rounds from " + fixedNotation(*lowest, decimals) + " to " +
               fixedNotation(*highest, decimals) + " ms; target " + target + ")";
    }

private:
    std::vector<double> added_;
    std::vector<double> ours_;
    std::vector<double> theirs_;
    std::vector<double> ratios_;
};

class WallTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                wallTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> wallTimes;
};

// Runs the program's benchmarks and prints "<ours> x ms, <theirs> y ms by wall time: <ours> takes z x (target
// at most <target>x)" for the two named ones.
inline int runAndCompare(int argc, char** argv, const char* ours, const char* oursLabel, const char* theirs,
                         const char* theirsLabel, double target) {
    benchmark::Initialize(&argc, argv);
    WallTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto mine = reporter.wallTimes.find(ours);
    const auto tool = reporter.wallTimes.find(theirs);
    if (mine != reporter.wallTimes.end() && tool != reporter.wallTimes.end()) {
        using text::fixedNotation;
        std::cout << oursLabel << ' ' << fixedNotation(mine->second, 1) << " ms, " << theirsLabel << ' '
                  << fixedNotation(tool->second, 1) << " ms by wall time: the " << oursLabel << " takes "
                  << fixedNotation(mine->second / tool->second, 2) << "x (target at most " << fixedNotation(target, 2)
                  << "x)" << std::endl;
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace tolvane::bench
