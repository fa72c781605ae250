/*
 * Keeps one figure per benchmark as the console reporter prints each batch: the "median" aggregate
 * of a repeated benchmark, or the sole result of one run once, filed under the function name plus
 * "/args" so the summary can find it afterwards.
 */
#include "bench_results.h"

#include <unistd.h>

namespace cardsetup::bench {

MedianKeeper::MedianKeeper() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void MedianKeeper::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Per-repetition runs of a repeated benchmark are passed over; only their median is kept.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!median && !single) continue;
    Median m;
    m.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    m.repetitions = run.repetitions;
    for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
    const std::string& args = run.run_name.args;
    // A later run with the same name replaces the earlier figure.
    medians_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = m;
  }
}

const Median* MedianKeeper::Find(const std::string& name) const {
  const auto it = medians_.find(name);
  return it == medians_.end() ? nullptr : &it->second;
}

}  // namespace cardsetup::bench
