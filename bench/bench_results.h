// The medians the benchmarks report, kept for the summary printed after the run.
#pragma once

#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace cardsetup::bench {

struct Median {
  double seconds = 0;                      // real time per iteration
  long long repetitions = 1;               // runs the median was taken over
  std::map<std::string, double> counters;  // user counters, medians too
};

// Passes every run on to the console and keeps the medians (or the single result of a benchmark
// run without repetitions) by benchmark name, without the aggregate suffix.
class MedianKeeper : public benchmark::ConsoleReporter {
 public:
  MedianKeeper();  // colours only on a terminal
  void ReportRuns(const std::vector<Run>& runs) override;
  const Median* Find(const std::string& name) const;

 private:
  std::map<std::string, Median> medians_;
};

}  // namespace cardsetup::bench
