// Runs the benchmarks, then prints the figures side by side: "Set Device" against the protocol's
// floor, the window's longest stall during "Set Device" against a late reader, the first painted
// form against a bare dialog, and one DES block against nettle's.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

#include "bench_results.h"
#include "link/reader_protocol.h"
#include "session/reader_exchange.h"

namespace {

using cardsetup::bench::Median;
using cardsetup::bench::MedianKeeper;

// The write of a 26-byte record is a 32-byte frame: four full 8-byte pieces, each followed by the
// pause when the reader asks for pacing. The pacing query is one short piece with no pause.
constexpr int PACED_PIECES = 4;

// Looks each figure up by benchmark name; a block is printed only when all the medians it needs
// were kept, so a benchmark that was filtered out or failed just drops its lines.
void PrintSummary(const MedianKeeper& keeper) {
  std::printf("\n==== Figures (medians) ====\n");
  const Median* setDevice = keeper.Find("SetDevice");
  const Median* replies = keeper.Find("ReaderRepliesAlone");
  if (setDevice != nullptr && replies != nullptr) {
    const double settleMs = static_cast<double>(cardsetup::READ_SETTLE_MS);
    // The fixed pauses: one settle pause before the read plus a pacing pause after each of the
    // four full pieces of the WriteConfig frame.
    const double pausesMs = settleMs + PACED_PIECES * static_cast<double>(cardsetup::PACING_PAUSE_MS);
    const double repliesMs = replies->seconds * 1e3;
    // The floor adds the reader's own measured replies to the pauses, so it is the least time "Set
    // Device" could take.
    const double floorMs = pausesMs + repliesMs;
    const double toolMs = setDevice->seconds * 1e3;
    std::printf("\"Set Device\" end to end (FormActions::OnSetDevice: form read, record built and sealed on the\n"
                "  window's thread; on a worker thread the reader's record read and kept in its history (an entry\n"
                "  written whole and synced to disk in a temporary folder), the pacing query and WriteConfig; the\n"
                "  outcome shown on the window's thread) against a virtual reader wanting pacing, on the real\n"
                "  clock, median of %lld runs: %.3f ms\n",
                setDevice->repetitions, toolMs);
    std::printf("Protocol floor = the pause before the read + pacing pauses + the reader's own replies\n"
                "  pause before reading the record: %.3f ms\n"
                "  pacing pauses: %d full pieces of the 32-byte WriteConfig frame x %u ms\n"
                "                 (the 6-byte ReadConfig and pacing query are one short piece each: no pause)\n"
                "  reader's replies: the same virtual reader driven directly with the same reports\n"
                "                 (ReadConfig, pacing query, WriteConfig: open, 1+1+4 output reports,\n"
                "                 4+1+4 input reports, close; no tool code): %.3f ms\n"
                "  floor = %.3f ms + %.3f ms = %.3f ms\n",
                settleMs, PACED_PIECES, cardsetup::PACING_PAUSE_MS, repliesMs, pausesMs, repliesMs, floorMs);
    // A ratio above 1 is the tool's overhead over the floor; the difference is that overhead in
    // ms.
    std::printf("Tool / floor: %.3f ms / %.3f ms = %.4f (the tool's own share: %.3f ms)\n", toolMs, floorMs,
                toolMs / floorMs, toolMs - floorMs);
    // Printed only when the exchange-alone benchmark ran; toolMs minus aloneMs is what the form,
    // the worker hand-over and the display add.
    if (const Median* alone = keeper.Find("ExchangeAlone")) {
      const double aloneMs = alone->seconds * 1e3;
      std::printf("  the exchange alone (ReaderSession::Send on one thread, no form): %.3f ms, %.4f of the floor;\n"
                  "  the form's reading, hand-over to the worker and showing add %.3f ms\n",
                  aloneMs, aloneMs / floorMs, toolMs - aloneMs);
    }
    std::printf("\n");
  }

  const Median* stall = keeper.Find("WindowStallDuringLateSetDevice");
  // Printed only when that benchmark reported its longest_stall_ms counter.
  if (stall != nullptr && stall->counters.count("longest_stall_ms") != 0) {
    std::printf("The window during \"Set Device\" against a reader answering each request 300 ms late (a 5 ms\n"
                "  timer on the window's thread; the longest gap between its ticks, click to outcome shown, over\n"
                "  all runs):\n"
                "  longest event-loop stall %.1f ms (goal: at most 20 ms); the exchange took %.1f ms\n\n",
                stall->counters.at("longest_stall_ms"), stall->counters.at("exchange_ms"));
  }

  const Median* tool = keeper.Find("FirstPaint/card_setup");
  const Median* bare = keeper.Find("FirstPaint/bare_dialog");
  if (tool != nullptr && bare != nullptr) {
    // A missing peak_rss_MiB counter reads as 0, and the ratio is printed as 0 when the bare
    // dialog's figure is 0, so nothing is divided by zero.
    const double toolRss = tool->counters.count("peak_rss_MiB") ? tool->counters.at("peak_rss_MiB") : 0;
    const double bareRss = bare->counters.count("peak_rss_MiB") ? bare->counters.at("peak_rss_MiB") : 0;
    std::printf("Start to first painted window (QT_QPA_PLATFORM=offscreen, median of %lld and %lld starts):\n"
                "  card-setup %.1f ms, bare Qt dialog with the same widgets %.1f ms, ratio %.2f\n",
                tool->repetitions, bare->repetitions, tool->seconds * 1e3, bare->seconds * 1e3, tool->seconds / bare->seconds);
    std::printf("Peak memory (VmHWM, the peak resident set, up to the first paint):\n"
                "  card-setup %.1f MiB, bare Qt dialog %.1f MiB, ratio %.2f\n\n",
                toolRss, bareRss, bareRss > 0 ? toolRss / bareRss : 0.0);
  }

  const Median* ours = keeper.Find("DesBlockEncrypt");
  const Median* nettleFull = keeper.Find("NettleDesSetKeyAndEncrypt");
  const Median* nettleBlock = keeper.Find("NettleDesEncryptOnly");
  // The three DES figures go together; the printed factor compares ours with nettle doing the key
  // schedule on every block too.
  if (ours != nullptr && nettleFull != nullptr && nettleBlock != nullptr) {
    std::printf("One DES block (information only):\n"
                "  DesBlock (key schedule every call) %.1f ns; nettle set_key+encrypt %.1f ns (%.1fx);"
                " nettle encrypt only %.1f ns\n",
                ours->seconds * 1e9, nettleFull->seconds * 1e9, ours->seconds / nettleFull->seconds,
                nettleBlock->seconds * 1e9);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Google Benchmark takes its own flags out of argv first, so QApplication below sees only the
  // rest.
  benchmark::Initialize(&argc, argv);
  // Any argument left that neither recognises ends the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Offscreen by default so the run needs no display; a platform the caller already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the form of the "Set Device" benchmark needs one
  MedianKeeper keeper;
  // The keeper is the reporter: it prints every run and keeps the medians PrintSummary reads.
  benchmark::RunSpecifiedBenchmarks(&keeper);
  // The summary comes after all benchmarks have finished, so every figure it compares is in the
  // keeper.
  PrintSummary(keeper);
  benchmark::Shutdown();
  return 0;
}
