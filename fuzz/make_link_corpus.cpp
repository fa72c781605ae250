// Writes the starting inputs of reader_commands_fuzzer into a folder: real exchanges of every command,
// as a reader answers them, and a few that go wrong in the ways readers do.
// Usage: make_link_corpus FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "link/reader_model.h"
#include "link/reader_protocol.h"
#include "link_script.h"

namespace cardsetup::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes RecordAnswer() {
  Bytes answer{STATUS_OK, 0x07, 0x11, 0x00, 0x00, 0x01, 0x96, 0x3C, 0x5A, 0xE1, 0x0F, 0x84,
               0x00, 0x00, 0x07, '%', ';', ';', '?', '?', '?', 0x01, 0x03, 0x2B, 0xD4, 0x20, 0x00};
  return answer;
}

// The stream cut into input reports of the given length, as the reader sends it.
std::vector<ScriptedReport> Reports(const Bytes& stream, std::uint16_t inputLength, std::uint8_t reportId = 0) {
  std::vector<ScriptedReport> reports;
  const std::size_t room = inputLength - 1u;
  for (std::size_t at = 0; at < stream.size(); at += room) {
    ScriptedReport r;
    r.inputLength = inputLength;
    r.reportId = reportId;
    r.bytes.assign(stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + room)));
    reports.push_back(r);
  }
  return reports;
}

ScriptedCommand Answered(Command command, const Bytes& payload, std::uint16_t inputLength = 9) {
  ScriptedCommand c;
  c.command = command;
  c.inputLength = inputLength;
  c.reports = Reports(BuildFrame(payload), inputLength);
  return c;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void Write(const std::string& folder, const std::string& name, const std::vector<ScriptedCommand>& commands) {
  const Bytes bytes = EncodeScript(commands);
  std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
}  // namespace cardsetup::fuzz

int main(int argc, char** argv) {
  using namespace cardsetup;
  using namespace cardsetup::fuzz;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_link_corpus FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];

  Write(folder, "read_record", {Answered(Command::Read, RecordAnswer())});

  // "Set Device": the pacing question, then the record, paced.
  ScriptedCommand query = Answered(Command::QueryPacing, {STATUS_OK, 0x02});
  ScriptedCommand write = Answered(Command::WriteRecord, RecordAnswer());
  write.pacingBefore = true;
  Write(folder, "set_device", {query, write});

  ScriptedCommand numbered = Answered(Command::Read, RecordAnswer(), 65);
  numbered.reports = Reports(BuildFrame(RecordAnswer()), 65, 0x01);
  Write(folder, "read_numbered_65", {numbered});

  ScriptedCommand query01 = Answered(Command::Query01, {STATUS_OK, 'V', 'R', '0', '1'});
  query01.parameter = 1023;
  Write(folder, "query01_command03", {query01, Answered(Command::Command03, {STATUS_OK}),
                                      Answered(Command::Read, {0x05})});

  // Stray bytes, a report that comes late while the start byte is awaited, and a read that would
  // time out after the frame.
  ScriptedCommand stray = Answered(Command::Read, {});
  stray.reports = Reports(Cat({0x00, 0x41, 0x0D, 0xFF}, BuildFrame(RecordAnswer())), 9);
  stray.reports[0].arrival = Arrival::Late;
  stray.reports[0].delayMs = 700;
  ScriptedReport lost;
  lost.arrival = Arrival::Lost;
  lost.inputLength = 9;
  stray.reports.push_back(lost);
  Write(folder, "stray_late_lost", {stray});

  // A reader that streams without a start byte, a report every 900 ms: the search gives up at 5 s,
  // before the frame that would follow.
  ScriptedCommand streaming = Answered(Command::QueryPacing, {STATUS_OK, 0x00});
  std::vector<ScriptedReport> noise = Reports(Bytes(6 * 8, 0x41), 9);
  for (ScriptedReport& r : noise) {
    r.arrival = Arrival::Late;
    r.delayMs = 900;
  }
  streaming.reports.insert(streaming.reports.begin(), noise.begin(), noise.end());
  Write(folder, "streaming_without_start", {streaming});

  // One frame byte per report, then the reported length changes and a report fills only part.
  const Bytes recordFrame = BuildFrame(RecordAnswer());
  ScriptedCommand odd = Answered(Command::Read, RecordAnswer(), 2);
  odd.reports.resize(10);
  std::vector<ScriptedReport> rest = Reports(Bytes(recordFrame.begin() + 10, recordFrame.end()), 33);
  rest[0].newLength = true;
  rest.back().fill = 1 + 21;  // the report id and the frame's last 21 bytes; the rest is not written
  odd.reports.insert(odd.reports.end(), rest.begin(), rest.end());
  Write(folder, "changing_lengths", {odd});

  ScriptedCommand noReader = Answered(Command::Read, RecordAnswer());
  noReader.openFails = true;
  ScriptedCommand writeFails = Answered(Command::WriteRecord, RecordAnswer());
  writeFails.failWriteAt = 2;
  ScriptedCommand shortOutput = Answered(Command::QueryPacing, {STATUS_OK, 0x00});
  shortOutput.outputLength = 8;
  ScriptedCommand tooLong = Answered(Command::WriteBytes, {STATUS_OK});
  tooLong.parameter = 1019;
  ScriptedCommand longest = Answered(Command::WriteBytes, Cat({STATUS_OK}, Bytes(1018, 0x5A)), 1024);
  longest.parameter = 1018;
  Write(folder, "failures", {noReader, writeFails, shortOutput, tooLong, longest});
  return 0;
}
