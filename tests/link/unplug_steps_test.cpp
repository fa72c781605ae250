// The reader pulled out at every step of an exchange, for every command: before the open, after
// each output piece, while the start byte is hunted for, after the start byte, after each length
// byte, in the middle of the payload and just before the check byte. Every one of them must end
// with the link failure (or the open failure), a closed reader and the caller's data as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/reader_commands.h"
#include "link/reader_model.h"
#include "link_bench.h"

namespace cardsetup {
namespace {

enum class Command { Read, Write, Query, Query01, Command03 };

struct CommandInfo {
  Command command;
  const char* name;
  std::uint8_t code;
  int pieces;                            // output reports of the request
  std::vector<std::uint8_t> response;    // the whole response frame of a reader holding ReaderRecord()
};

std::vector<std::uint8_t> ResponseFrame(std::vector<std::uint8_t> payload) { return BuildFrame(payload); }

std::vector<std::uint8_t> StatusThenRecord(const SettingsRecord& record) {
  std::vector<std::uint8_t> payload{STATUS_OK};
  payload.insert(payload.end(), record.bytes.begin(), record.bytes.end());
  return payload;
}

constexpr std::uint8_t PACING_BYTE = 0x02;

std::vector<CommandInfo> Commands() {
  return {
      {Command::Read, "read", CODE_READ_CONFIG, 1, ResponseFrame(StatusThenRecord(ReaderRecord()))},
      // The reader answers a write with the record it now holds: the caller's.
      {Command::Write, "write", CODE_WRITE_CONFIG, 4, ResponseFrame(StatusThenRecord(CallerRecord()))},
      {Command::Query, "query", CODE_QUERY_PACING, 1, ResponseFrame({STATUS_OK, PACING_BYTE})},
      {Command::Query01, "query01", CODE_QUERY_01, 1, ResponseFrame({STATUS_OK, 'V', 'R', '0', '1'})},
      {Command::Command03, "command03", CODE_COMMAND_03, 1, ResponseFrame({STATUS_OK})},
  };
}

// Two stray bytes come before the response frame, and every input report carries one byte, so
// "after input report k" names one exact step of the exchange.
const std::vector<std::uint8_t> STRAY = {0x41, 0x00};

struct Step {
  std::string where;
  bool beforeOpen = false;
  int afterPiece = 0;
  int afterInputReport = 0;
  std::size_t frameBytesReceived = 0;  // of the response frame, when the reader went
};

std::vector<Step> Steps(const CommandInfo& c) {
  std::vector<Step> steps;
  steps.push_back({"before the open", true});
  for (int piece = 1; piece <= c.pieces; ++piece) steps.push_back({"after output piece " + std::to_string(piece), false, piece});
  for (std::size_t k = 1; k <= STRAY.size(); ++k) {
    steps.push_back({"hunting for the start byte, after stray byte " + std::to_string(k), false, 0, static_cast<int>(k)});
  }
  const std::size_t frame = c.response.size();
  for (std::size_t received = 1; received < frame; ++received) {
    std::string where;
    if (received == 1) where = "after the start byte";
    else if (received == 2) where = "after the length high byte";
    else if (received == 3) where = "after the length low byte";
    else if (received == frame - 1) where = "before the check byte";
    else where = "in the payload, after payload byte " + std::to_string(received - 3);
    steps.push_back({where, false, 0, static_cast<int>(STRAY.size() + received), received});
  }
  return steps;
}

// What FrameBuffer[1] holds when the exchange broke off after `received` frame bytes: the command
// code until the length high byte has arrived, then that byte, and from the second payload byte
// on that byte (the payload is read into FrameBuffer from its start).
std::uint8_t ExpectedFrame1(const CommandInfo& c, std::size_t received) {
  if (received < 2) return c.code;
  if (received < 5) return c.response[1];
  return c.response[4];
}

// Runs one command; `record` and `buffer` are the caller's memory that the command may fill.
std::uint8_t RunCommand(Command command, ReaderLink& link, SettingsRecord& record, std::array<std::uint8_t, 1023>& buffer) {
  switch (command) {
    case Command::Read: return ReadConfig(link, record);
    case Command::Write: return WriteConfig(link, record);
    case Command::Query: return QueryPacing(link);
    case Command::Query01: return ReaderQuery01(link, buffer);
    case Command::Command03: return ReaderCommand03(link);
  }
  return 0xEE;
}

TEST(UnplugAtEveryStep, EveryCommandFailsCleanlyWhereverTheReaderGoes) {
  for (const CommandInfo& c : Commands()) {
    for (const Step& step : Steps(c)) {
      SCOPED_TRACE(std::string(c.name) + ", unplugged " + step.where);
      LinkBench bench;
      bench.reader.model().pacingByte = PACING_BYTE;
      bench.reader.reports.inputLength = 2;
      bench.reader.faults.strayBytes = STRAY;
      bench.reader.faults.unplugAfterPiece = step.afterPiece;
      bench.reader.faults.unplugAfterInputReport = step.afterInputReport;
      if (step.beforeOpen) bench.reader.Unplug();
      const bool pacingBefore = c.command != Command::Query;  // the query should be seen to change it
      bench.link.pacingEnabled = pacingBefore;

      SettingsRecord record = CallerRecord();
      std::array<std::uint8_t, 1023> buffer{};
      buffer.fill(0x5C);
      const std::uint8_t result = RunCommand(c.command, bench.link, record, buffer);

      if (step.beforeOpen) {
        EXPECT_EQ(result, STATUS_OPEN_FAILED);
        EXPECT_EQ(bench.reader.opens(), 0);
        EXPECT_TRUE(bench.reader.writtenReports().empty());
        EXPECT_EQ(bench.link.pacingEnabled, pacingBefore);
      } else {
        EXPECT_EQ(bench.link.FrameBuffer[0], STATUS_LINK_FAILED);
        EXPECT_EQ(bench.link.FrameBuffer[1], ExpectedFrame1(c, step.frameBytesReceived));
        if (c.command == Command::Query) {
          EXPECT_EQ(result, ExpectedFrame1(c, step.frameBytesReceived));
          EXPECT_EQ(bench.link.pacingEnabled, result != 0 && result != 1);
        } else {
          EXPECT_EQ(result, STATUS_LINK_FAILED);
          EXPECT_EQ(bench.link.pacingEnabled, pacingBefore);
        }
        EXPECT_EQ(bench.reader.opens(), 1);
        // Nothing more is written once the reader has gone.
        const int piecesWritten = step.afterPiece > 0 ? step.afterPiece : c.pieces;
        EXPECT_EQ(static_cast<int>(bench.reader.writtenReports().size()), piecesWritten);
      }
      EXPECT_EQ(record, CallerRecord());
      EXPECT_EQ(buffer[0], 0x5C);
      EXPECT_EQ(bench.reader.openAttempts(), 1);
      EXPECT_EQ(bench.reader.closes(), bench.reader.opens());
      EXPECT_EQ(bench.reader.openHandles(), 0u);
      EXPECT_EQ(bench.link.currentDevice, NO_DEVICE);
    }
  }
}

// The control for the table above: the same reader, left plugged in, answers every command, so a
// failure there comes from the unplugging and not from the set-up.
TEST(UnplugAtEveryStep, TheSameReaderLeftInAnswersEveryCommand) {
  for (const CommandInfo& c : Commands()) {
    SCOPED_TRACE(c.name);
    LinkBench bench;
    bench.reader.model().pacingByte = PACING_BYTE;
    bench.reader.reports.inputLength = 2;
    bench.reader.faults.strayBytes = STRAY;
    // Unplugged only after the last byte of the frame: too late to matter.
    bench.reader.faults.unplugAfterInputReport = static_cast<int>(STRAY.size() + c.response.size());
    SettingsRecord record = CallerRecord();
    std::array<std::uint8_t, 1023> buffer{};
    const std::uint8_t result = RunCommand(c.command, bench.link, record, buffer);
    EXPECT_EQ(result, c.command == Command::Query ? PACING_BYTE : STATUS_OK);
    EXPECT_EQ(bench.link.FrameBuffer[1], ExpectedFrame1(c, c.response.size()));
    EXPECT_EQ(record, c.command == Command::Read ? ReaderRecord() : CallerRecord());
    EXPECT_EQ(bench.reader.openHandles(), 0u);
    EXPECT_EQ(bench.link.currentDevice, NO_DEVICE);
  }
}

}  // namespace
}  // namespace cardsetup
