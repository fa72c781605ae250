// "Set Device" end to end against a virtual reader that wants paced output and answers on the
// real clock, and the same reader driven directly with the same reports: the time the reader
// itself takes to answer, which with the pacing pauses makes the protocol's floor.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

#include "form/form_actions.h"
#include "form/setup_form.h"
#include "link/clock.h"
#include "link/reader_link.h"
#include "link/reader_model.h"
#include "link/reader_protocol.h"
#include "link/virtual_reader.h"
#include "settings/seal_keys.h"

namespace cardsetup::bench {
namespace {

constexpr std::uint8_t PACING_WANTED = 0x02;

void SetDevice(benchmark::State& state) {
  Clock& clock = SystemClock();
  const SealKeys keys = BuildTimeSealKeys();
  VirtualReader reader(clock, VirtualReader::SealedFactoryRecord(keys));
  reader.model().pacingByte = PACING_WANTED;
  ReaderLink link(reader, clock);
  QTemporaryDir folder;
  SetupForm form;
  int messages = 0;
  form.SetMessageBox([&messages](QWidget*, const QString&) { ++messages; });
  FormActions actions(form, link, clock, keys, (folder.path() + "/Card setup.txt").toStdString());
  actions.Install();

  for (auto _ : state) {
    actions.OnSetDevice();
  }

  const bool succeeded = form.m_strInfo == QString::fromLatin1(info_text::SETUP_SUCCESS) && messages == 0 &&
                         link.pacingEnabled && reader.opens() == 2 * static_cast<int>(state.iterations()) &&
                         reader.openHandles() == 0;
  if (!succeeded) state.SkipWithError("\"Set Device\" did not succeed every time");
}
BENCHMARK(SetDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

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
  const HidHandle handle = reader.OpenHidDevice(READER_VID, READER_PID, 1);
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

void ReaderRepliesAlone(benchmark::State& state) {
  const SealKeys keys = BuildTimeSealKeys();
  const SettingsRecord record = VirtualReader::SealedFactoryRecord(keys);
  VirtualReader reader(SystemClock(), record);
  reader.model().pacingByte = PACING_WANTED;
  const std::size_t outputLength = reader.reports.outputLength;
  const auto query = Reports(BuildFrame(std::vector<std::uint8_t>{COMMAND_CLASS, CODE_QUERY_PACING}), outputLength);
  std::vector<std::uint8_t> write{COMMAND_CLASS, CODE_WRITE_CONFIG};
  write.insert(write.end(), record.bytes.begin(), record.bytes.end());
  const auto writeReports = Reports(BuildFrame(write), outputLength);
  const std::size_t queryAnswer = ReportsFor(2, reader.reports.inputLength);            // status, pacing byte
  const std::size_t writeAnswer = ReportsFor(1 + RECORD_SIZE, reader.reports.inputLength);  // status, record

  bool good = true;
  for (auto _ : state) {
    good = Exchange(reader, query, queryAnswer) && good;
    good = Exchange(reader, writeReports, writeAnswer) && good;
  }
  if (!good) state.SkipWithError("the reader did not answer as expected");
}
BENCHMARK(ReaderRepliesAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace cardsetup::bench
