// Every command against a virtual reader that behaves or misbehaves in one way, checked for the
// result, what FrameBuffer holds, the pacing flag, the caller's record, the time spent on the
// clock and the reader being closed again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "link/reader_commands.h"
#include "link_bench.h"

namespace cardsetup {
namespace {

// Which command a case runs. WriteShort is WriteConfig given only the first 25 record bytes.
enum class Command { Read, Write, WriteShort, Query };

// What the caller's record must hold after the command.
enum class Record {
  Untouched,       // the caller's record as it was
  FromReader,      // the reader's record
  // Bytes 0 to 9 come from the reader, and the rest stay as the caller passed them.
  FirstTenFromReader,
};

// One row of the table: the command, pacing before and after, the fault set on the reader, the
// expected result, the first two FrameBuffer bytes, the record, and the milliseconds on the bench
// clock.
struct FaultCase {
  const char* name;
  Command command;
  bool pacingBefore;
  // Runs on the bench's reader before the call; an empty function means a reader that behaves.
  std::function<void(VirtualReader&)> setup;
  std::uint8_t result;
  // frame0 and frame1 are FrameBuffer[0] and [1] afterwards. Failures expect 0xFF followed by a
  // code. A reader status s expects s followed by s ^ 0x01, for example 0x05 then 0x04.
  std::uint8_t frame0;
  std::uint8_t frame1;
  bool pacingAfter;
  Record record;
  // The bench clock's reading after the command. For example, a failure at piece 3 with pacing is
  // 17 + 17 + 30 ms: 17 ms for each of the two pieces sent before it, plus the 30 ms that a
  // failure at piece 1 costs on its own.
  std::uint64_t elapsedMs;
  bool opened = true;          // the reader was there to open (and so is closed once)
  // Only rows that set this check lastReceivedRecord, and no WriteShort row sets it.
  bool readerGotRecord = false;  // the reader received the caller's record
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A 26-byte WriteConfig is a 32-byte frame: four full pieces, 68 ms with pacing. A 25-byte one is
// three full pieces and a short one: 51 ms. Commands without parameters are a single short piece.
const FaultCase CASES[] = {
    {"read", Command::Read, false, {}, 0x00, 0x00, 0x10, false, Record::FromReader, 0},
    {"read_paced_short_frame_has_no_pause", Command::Read, true, {}, 0x00, 0x00, 0x10, true, Record::FromReader, 0},
    {"write_paced", Command::Write, true, {}, 0x00, 0x00, 0xA0, true, Record::Untouched, 68, true, true},
    {"write_unpaced", Command::Write, false, {}, 0x00, 0x00, 0xA0, false, Record::Untouched, 0, true, true},
    {"write_25_bytes_paced", Command::WriteShort, true, {}, 0x00, 0x00, 0xA0, true, Record::Untouched, 51},
    {"query_02_paces", Command::Query, false, [](VirtualReader& r) { r.model().pacingByte = 0x02; },
     0x02, 0x00, 0x02, true, Record::Untouched, 0},
    {"query_01_does_not_pace", Command::Query, true, [](VirtualReader& r) { r.model().pacingByte = 0x01; },
     0x01, 0x00, 0x01, false, Record::Untouched, 0},
    {"query_00_does_not_pace", Command::Query, true, [](VirtualReader& r) { r.model().pacingByte = 0x00; },
     0x00, 0x00, 0x00, false, Record::Untouched, 0},

    {"no_reader_read", Command::Read, false, [](VirtualReader& r) { r.Unplug(); },
     0xF1, 0x00, 0x00, false, Record::Untouched, 0, false},
    {"no_reader_query_keeps_pacing", Command::Query, true, [](VirtualReader& r) { r.Unplug(); },
     0xF1, 0x00, 0x00, true, Record::Untouched, 0, false},

    {"write_fails_at_piece_1", Command::Write, true, [](VirtualReader& r) { r.faults.failWriteAtPiece = 1; },
     0xFF, 0xFF, 0x16, true, Record::Untouched, 30},
    {"write_fails_at_piece_3_paced", Command::Write, true, [](VirtualReader& r) { r.faults.failWriteAtPiece = 3; },
     0xFF, 0xFF, 0x16, true, Record::Untouched, 17 + 17 + 30},
    {"query_write_fails_turns_pacing_on", Command::Query, false, [](VirtualReader& r) { r.faults.failWriteAtPiece = 1; },
     0x19, 0xFF, 0x19, true, Record::Untouched, 30},

    {"silent_reader", Command::Read, false, [](VirtualReader& r) { r.faults.silent = true; },
     0xFF, 0xFF, 0x17, false, Record::Untouched, 1000},
    {"silent_reader_query_turns_pacing_on", Command::Query, false, [](VirtualReader& r) { r.faults.silent = true; },
     0x19, 0xFF, 0x19, true, Record::Untouched, 1000},
    {"streaming_without_start_gives_up_after_5_s", Command::Read, false,
     [](VirtualReader& r) { r.faults.streamEveryMs = 200; }, 0xFF, 0xFF, 0x17, false, Record::Untouched, 5000},
    {"streaming_query_turns_pacing_on", Command::Query, false, [](VirtualReader& r) { r.faults.streamEveryMs = 900; },
     0x19, 0xFF, 0x19, true, Record::Untouched, 5000},

    {"stray_bytes_before_start_are_skipped", Command::Read, false,
     [](VirtualReader& r) { r.faults.strayBytes = {0x00, 0x41, 0xFF, 0x0D, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35}; },
     0x00, 0x00, 0x10, false, Record::FromReader, 0},
    // The stray 0x02 is taken as the start: the real start and length high byte become a length
    // of 512, the whole real frame is read as payload, then the input runs dry.
    {"stray_02_breaks_the_frame", Command::Read, false, [](VirtualReader& r) { r.faults.strayBytes = {0x02}; },
     0xFF, 0xFF, 0x00, false, Record::Untouched, 50},
    {"stray_02_query_turns_pacing_off", Command::Query, true,
     [](VirtualReader& r) { r.faults.strayBytes = {0x02}; r.model().pacingByte = 0x02; },
     0x00, 0xFF, 0x00, false, Record::Untouched, 50},
    {"corrupted_data_byte", Command::Read, false, [](VirtualReader& r) { r.faults.corruptFrameByte = 10; },
     0xFF, 0xFF, 0x10, false, Record::Untouched, 0},
    {"length_over_1024", Command::Read, false, [](VirtualReader& r) { r.faults.oversizeLength = true; },
     0xFF, 0xFF, 0x04, false, Record::Untouched, 0},
    {"frame_cut_in_the_data", Command::Read, false, [](VirtualReader& r) { r.faults.cutFrameAfter = 10; },
     0xFF, 0xFF, 0x10, false, Record::Untouched, 50},
    // The report's zero padding after a lone start byte reads as a good frame of length 0.
    {"frame_cut_after_start_byte", Command::Read, false, [](VirtualReader& r) { r.faults.cutFrameAfter = 1; },
     0xFF, 0xFF, 0x00, false, Record::Untouched, 0},
    {"short_answer_replaces_leading_bytes", Command::Read, false, [](VirtualReader& r) { r.faults.dataLimit = 10; },
     0x00, 0x00, 0x10, false, Record::FirstTenFromReader, 0},
    {"empty_answer_is_a_link_failure", Command::Read, false, [](VirtualReader& r) { r.faults.emptyResponse = true; },
     0xFF, 0xFF, 0x00, false, Record::Untouched, 0},
    {"empty_answer_write", Command::Write, false, [](VirtualReader& r) { r.faults.emptyResponse = true; },
     0xFF, 0xFF, 0x00, false, Record::Untouched, 0, true, true},
    {"empty_answer_query_turns_pacing_off", Command::Query, true, [](VirtualReader& r) { r.faults.emptyResponse = true; },
     0x00, 0xFF, 0x00, false, Record::Untouched, 0},
    {"reader_status_05", Command::Read, false, [](VirtualReader& r) { r.model().status = 0x05; },
     0x05, 0x05, 0x05 ^ 0x01, false, Record::Untouched, 0},
    {"reader_status_F1_reads_as_open_failure", Command::Write, false, [](VirtualReader& r) { r.model().status = 0xF1; },
     0xF1, 0xF1, 0xF1 ^ 0x01, false, Record::Untouched, 0},

    {"unplugged_after_piece_2_paced", Command::Write, true, [](VirtualReader& r) { r.faults.unplugAfterPiece = 2; },
     0xFF, 0xFF, 0x16, true, Record::Untouched, 34},
    {"unplugged_after_the_request", Command::Read, false, [](VirtualReader& r) { r.faults.unplugAfterPiece = 1; },
     0xFF, 0xFF, 0x17, false, Record::Untouched, 0},

    {"output_report_below_9_bytes", Command::Read, false, [](VirtualReader& r) { r.reports.outputLength = 8; },
     0xFF, 0xFF, 0x17, false, Record::Untouched, 0},
    {"input_report_below_2_bytes", Command::Read, false, [](VirtualReader& r) { r.reports.inputLength = 1; },
     0xFF, 0xFF, 0x17, false, Record::Untouched, 0},
    {"input_report_over_1024_bytes", Command::Read, false, [](VirtualReader& r) { r.reports.inputLength = 1025; },
     0xFF, 0xFF, 0x17, false, Record::Untouched, 0},
    {"numbered_65_byte_reports", Command::Read, false,
     [](VirtualReader& r) { r.reports = {.inputLength = 65, .outputLength = 65, .inputReportId = 1}; },
     0x00, 0x00, 0x10, false, Record::FromReader, 0},
    {"one_frame_byte_per_input_report", Command::Read, false, [](VirtualReader& r) { r.reports.inputLength = 2; },
     0x00, 0x00, 0x10, false, Record::FromReader, 0},
    {"largest_input_report", Command::Read, false, [](VirtualReader& r) { r.reports.inputLength = 1024; },
     0x00, 0x00, 0x10, false, Record::FromReader, 0},
};

// Runs each row of CASES as its own test, named after the row.
class ExchangeFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ExchangeFaultTest, EndsAsDecided) {
  const FaultCase& c = GetParam();
  LinkBench bench;
  // Faults go on the reader before the link's pacing flag is set and before any command runs.
  if (c.setup) c.setup(bench.reader);
  bench.link.pacingEnabled = c.pacingBefore;
  SettingsRecord record = CallerRecord();
  std::array<std::uint8_t, 25> shortRecord{};
  // The short record is a copy of the caller's first 25 bytes, so the reader is offered a prefix
  // of the same record.
  std::copy_n(record.bytes.begin(), shortRecord.size(), shortRecord.begin());

  std::uint8_t result = 0;
  switch (c.command) {
    case Command::Read: result = ReadConfig(bench.link, record); break;
    case Command::Write: result = WriteConfig(bench.link, record); break;
    case Command::WriteShort: result = WriteConfig(bench.link, shortRecord.data(), shortRecord.size()); break;
    case Command::Query: result = QueryPacing(bench.link); break;
  }

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(bench.link.FrameBuffer[0], c.frame0);
  EXPECT_EQ(bench.link.FrameBuffer[1], c.frame1);
  EXPECT_EQ(bench.link.pacingEnabled, c.pacingAfter);
  EXPECT_EQ(bench.clock.NowMs(), c.elapsedMs);

  // The expected record starts as the caller's and is replaced either wholly or in its first ten
  // bytes, as the row says.
  SettingsRecord expected = CallerRecord();
  if (c.record == Record::FromReader) expected = ReaderRecord();
  if (c.record == Record::FirstTenFromReader) std::copy_n(ReaderRecord().bytes.begin(), 10, expected.bytes.begin());
  EXPECT_EQ(record, expected);
  if (c.readerGotRecord) {
    // The reader must have received the record exactly as the caller passed it.
    EXPECT_EQ(bench.reader.model().lastReceivedRecord, CallerRecord());
  }

  // Every row makes exactly one open attempt, even with no reader plugged in; rows with opened
  // false expect no successful open.
  EXPECT_EQ(bench.reader.openAttempts(), 1);
  EXPECT_EQ(bench.reader.opens(), c.opened ? 1 : 0);
  // Whatever the failure, each successful open is matched by a close, no handle stays open, and
  // the link is left with no current device.
  EXPECT_EQ(bench.reader.closes(), bench.reader.opens());
  EXPECT_EQ(bench.reader.openHandles(), 0u);
  EXPECT_EQ(bench.link.currentDevice, NO_DEVICE);
}

// Row names double as test names, which is why they are made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Faults, ExchangeFaultTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardsetup
