// Start to first painted window, and peak memory, of the real "card-setup" program and of a bare
// Qt dialog with the same widgets, each started afresh on the offscreen platform. A preloaded
// probe notes when the first dialog has been painted and ends the program there.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace cardsetup::bench {
namespace {

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Started {
  bool painted = false;
  double seconds = 0;      // start to first paint
  double peakRssMiB = 0;   // the program's maximum resident set
};

Started StartOnce(const char* program) {
  char outPath[] = "/tmp/card-setup-first-paint-XXXXXX";
  const int fd = ::mkstemp(outPath);
  if (fd < 0) return {};
  ::close(fd);

  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("LD_PRELOAD=", 0) == 0 || v.rfind("FIRST_PAINT_", 0) == 0) continue;
    variables.push_back(v);
  }
  variables.push_back("QT_QPA_PLATFORM=offscreen");
  variables.push_back(std::string("LD_PRELOAD=") + FIRST_PAINT_PROBE);
  variables.push_back(std::string("FIRST_PAINT_OUT=") + outPath);
  const std::size_t startAt = variables.size();
  variables.push_back({});  // the start mark, filled in at the last moment
  std::vector<char*> envp;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};

  const long long start = MonotonicNs();
  variables[startAt] = "FIRST_PAINT_START_NS=" + std::to_string(start);
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);

  Started result;
  if (spawned == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      long long elapsedNs = 0;
      long long peakKiB = 0;
      std::ifstream in(outPath);
      if (in >> elapsedNs >> peakKiB && elapsedNs > 0 && peakKiB > 0) {
        result.painted = true;
        result.seconds = static_cast<double>(elapsedNs) / 1e9;
        result.peakRssMiB = static_cast<double>(peakKiB) / 1024.0;
      }
    }
  }
  ::unlink(outPath);
  return result;
}

void FirstPaint(benchmark::State& state, const char* program) {
  for (auto _ : state) {
    const Started s = StartOnce(program);
    if (!s.painted) {
      state.SkipWithError("the program ended without painting its window");
      break;
    }
    state.SetIterationTime(s.seconds);
    state.counters["peak_rss_MiB"] = s.peakRssMiB;
  }
}

// Each repetition is one start; the median over the repetitions is what the summary prints.
BENCHMARK_CAPTURE(FirstPaint, card_setup, CARD_SETUP_PROGRAM)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(FirstPaint, bare_dialog, BARE_DIALOG_PROGRAM)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace
}  // namespace cardsetup::bench
