// "Set Device" end to end against a virtual reader that wants paced output and answers on the
// real clock, keeping what the reader held in its history first (in a temporary folder), and the
// same reader driven directly with the same reports: the time the reader itself takes to answer,
// which with the settling pause before the read and the pacing pauses makes the protocol's floor.
// Then the window while "Set Device" talks to a reader that answers late: the longest stall of its
// event loop.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "form/form_actions.h"
#include "form/setup_form.h"
#include "link/clock.h"
#include "link/forwarding_transport.h"
#include "link/reader_link.h"
#include "link/reader_model.h"
#include "link/reader_protocol.h"
#include "link/virtual_reader.h"
#include "session/reader_exchange.h"
#include "session/reader_session.h"
#include "settings/history_store.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::bench {
namespace {

constexpr std::uint8_t PACING_WANTED = 0x02;

void SetDevice(benchmark::State& state) {
  Clock& clock = SystemClock();
  const SealKeys keys = BuildTimeSealKeys();
  VirtualReader reader(clock, SealedFactoryDefaults(keys));
  reader.model().pacingByte = PACING_WANTED;
  ReaderLink link(reader, clock);
  QTemporaryDir folder;
  SetupForm form;
  int messages = 0;
  form.SetMessageBox([&messages](QWidget*, const QString&) { ++messages; });
  FormActions actions(form, link, clock, keys, (folder.path() + "/Card setup.txt").toStdString());
  HistoryStore history((folder.path() + "/history").toStdString(), 100);
  actions.KeepHistory(history);
  actions.Install();

  // The exchange runs off the window's thread: each run lasts until its outcome is shown.
  QEventLoop untilShown;
  QObject::connect(&form, &SetupForm::exchangeEnded, &untilShown, &QEventLoop::quit);
  for (auto _ : state) {
    actions.OnSetDevice();
    if (form.ExchangeRunning()) untilShown.exec();
  }

  // Every run read the reader, kept an entry and sent: the read, the pacing query and the write.
  const std::vector<StoredEntry> entries = history.Entries(HistoryFolderName(HistoryReader{}));
  const bool succeeded = form.m_strInfo == QString::fromLatin1(info_text::SETUP_SUCCESS) && messages == 0 &&
                         link.pacingEnabled && reader.opens() == 3 * static_cast<int>(state.iterations()) &&
                         reader.openHandles() == 0 &&
                         entries.size() == std::min<std::size_t>(state.iterations(), 100) && entries.front().entry &&
                         entries.front().entry->outcome == history_outcome::DONE;
  if (!succeeded) state.SkipWithError("\"Set Device\" did not succeed and keep its history every time");
}
BENCHMARK(SetDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

// A reader that answers every request late: the first input report after a request comes
// `lateMs` later than the reader has it ready.
class LateTransport : public ForwardingTransport {
 public:
  LateTransport(VirtualReader& reader, std::uint32_t lateMs) : ForwardingTransport(reader), lateMs_(lateMs) {}
  bool WriteReportTimed(HidHandle h, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    requestSent_ = true;
    return ForwardingTransport::WriteReportTimed(h, buffer, length, timeoutMs);
  }
  bool ReadReportTimed(HidHandle h, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    if (requestSent_) std::this_thread::sleep_for(std::chrono::milliseconds(lateMs_));
    requestSent_ = false;
    return ForwardingTransport::ReadReportTimed(h, buffer, length, timeoutMs);
  }

 private:
  std::uint32_t lateMs_;
  bool requestSent_ = false;
};

// How late the reader of the stall measurement answers each request.
constexpr std::uint32_t LATE_ANSWER_MS = 300;
// How often the window's timer ticks while "Set Device" runs.
constexpr int TICK_MS = 5;

// The window during "Set Device" against a reader that answers each request LATE_ANSWER_MS late:
// a timer on the window's thread ticks every TICK_MS, and the longest gap between ticks (from the
// click to the outcome shown) is the longest the window could not answer.
void WindowStallDuringLateSetDevice(benchmark::State& state) {
  Clock& clock = SystemClock();
  const SealKeys keys = BuildTimeSealKeys();
  VirtualReader reader(clock, SealedFactoryDefaults(keys));
  reader.model().pacingByte = PACING_WANTED;
  LateTransport late(reader, LATE_ANSWER_MS);
  ReaderLink link(late, clock);
  QTemporaryDir folder;
  SetupForm form;
  FormActions actions(form, link, clock, keys, (folder.path() + "/Card setup.txt").toStdString());
  actions.Install();
  form.show();

  QEventLoop untilShown;
  QObject::connect(&form, &SetupForm::exchangeEnded, &untilShown, &QEventLoop::quit);
  QElapsedTimer watch;
  qint64 lastTick = 0;
  qint64 longestGap = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = watch.nsecsElapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  // Shown, painted and warmed up (the worker thread started) before anything is measured.
  actions.OnSetDevice();
  if (form.ExchangeRunning()) untilShown.exec();
  tick.start(TICK_MS);
  double totalMs = 0;
  bool succeeded = true;
  for (auto _ : state) {
    watch.start();
    lastTick = 0;
    actions.OnSetDevice();  // the click
    if (form.ExchangeRunning()) untilShown.exec();
    const qint64 end = watch.nsecsElapsed();
    longestGap = std::max(longestGap, end - lastTick);
    totalMs += static_cast<double>(end) / 1e6;
    succeeded = succeeded && form.m_strInfo == QString::fromLatin1(info_text::SETUP_SUCCESS);
  }
  tick.stop();
  state.counters["longest_stall_ms"] = static_cast<double>(longestGap) / 1e6;
  state.counters["exchange_ms"] = totalMs / static_cast<double>(state.iterations());
  if (!succeeded) state.SkipWithError("\"Set Device\" did not succeed every time");
}
BENCHMARK(WindowStallDuringLateSetDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same session action as "Set Device" (the read kept in the history, the pacing query, then the
// write, no read-back) run directly on the benchmark's thread with a record built once: what the
// form adds on top of it is the reading of the form, the hand-over to the worker and back, and the
// showing of the outcome.
void ExchangeAlone(benchmark::State& state) {
  Clock& clock = SystemClock();
  const SealKeys keys = BuildTimeSealKeys();
  const SettingsRecord record = SealedFactoryDefaults(keys);
  VirtualReader reader(clock, record);
  reader.model().pacingByte = PACING_WANTED;
  ReaderLink link(reader, clock);
  ReaderSession session(link, clock);
  QTemporaryDir folder;
  HistoryStore store((folder.path() + "/history").toStdString(), 100);
  const SendHistory history{store, "card-setup", "Set Device"};
  bool good = true;
  for (auto _ : state) {
    const ActionOutcome outcome = session.Send(record, SendOptions{Pacing::Ask, false, &history});
    good = outcome.done() && outcome.sent && !outcome.historyFile.empty() && good;
  }
  good = good && link.pacingEnabled && reader.opens() == 3 * static_cast<int>(state.iterations()) && reader.openHandles() == 0;
  if (!good) state.SkipWithError("the exchange did not succeed every time");
}
BENCHMARK(ExchangeAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

// An output report carrying one piece of a frame, as the link writes it (report id 0, 8 bytes).
std::vector<std::vector<std::uint8_t>> Reports(const std::vector<std::uint8_t>& frame, std::size_t reportLength) {
  std::vector<std::vector<std::uint8_t>> reports;
  for (std::size_t at = 0; at < frame.size(); at += FRAME_PIECE) {
    std::vector<std::uint8_t> report(reportLength, 0);
    for (std::size_t i = 0; i < FRAME_PIECE && at + i < frame.size(); ++i) report[1 + i] = frame[at + i];
    reports.push_back(std::move(report));
  }
  return reports;
}

// One command as the reader sees it: open, the request's reports, the response's reports, close.
bool Exchange(VirtualReader& reader, const std::vector<std::vector<std::uint8_t>>& request, std::size_t answerReports) {
  const HidHandle handle = reader.OpenHidDevice("");  // the one reader, whatever the path
  bool good = handle != NO_DEVICE;
  for (const auto& report : request) {
    good = good && reader.WriteReportTimed(handle, report.data(), report.size(), WRITE_TIMEOUT_MS);
  }
  std::vector<std::uint8_t> input(reader.reports.inputLength);
  for (std::size_t i = 0; i < answerReports; ++i) {
    good = good && reader.ReadReportTimed(handle, input.data(), input.size(), FRAME_BYTE_TIMEOUT_MS);
  }
  reader.CloseHidDevice(handle);
  return good;
}

std::size_t ReportsFor(std::size_t payload, std::size_t inputLength) {
  const std::size_t perReport = inputLength - 1;
  return (payload + FRAME_OVERHEAD + perReport - 1) / perReport;
}

// The reader answering what "Set Device" asks it, driven directly: the read of its record (after
// which the history's entry is written), the pacing query and the write.
void ReaderRepliesAlone(benchmark::State& state) {
  const SealKeys keys = BuildTimeSealKeys();
  const SettingsRecord record = SealedFactoryDefaults(keys);
  VirtualReader reader(SystemClock(), record);
  reader.model().pacingByte = PACING_WANTED;
  const std::size_t outputLength = reader.reports.outputLength;
  const auto read = Reports(BuildFrame(std::vector<std::uint8_t>{COMMAND_CLASS, CODE_READ_CONFIG}), outputLength);
  const auto query = Reports(BuildFrame(std::vector<std::uint8_t>{COMMAND_CLASS, CODE_QUERY_PACING}), outputLength);
  std::vector<std::uint8_t> write{COMMAND_CLASS, CODE_WRITE_CONFIG};
  write.insert(write.end(), record.bytes.begin(), record.bytes.end());
  const auto writeReports = Reports(BuildFrame(write), outputLength);
  const std::size_t readAnswer = ReportsFor(1 + RECORD_SIZE, reader.reports.inputLength);  // status, record
  const std::size_t queryAnswer = ReportsFor(2, reader.reports.inputLength);            // status, pacing byte
  const std::size_t writeAnswer = ReportsFor(1 + RECORD_SIZE, reader.reports.inputLength);  // status, record

  bool good = true;
  for (auto _ : state) {
    good = Exchange(reader, read, readAnswer) && good;
    good = Exchange(reader, query, queryAnswer) && good;
    good = Exchange(reader, writeReports, writeAnswer) && good;
  }
  if (!good) state.SkipWithError("the reader did not answer as expected");
}
BENCHMARK(ReaderRepliesAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace cardsetup::bench
