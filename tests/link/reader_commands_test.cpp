// What goes over the wire, and the commands' edges that the fault table does not show.
#include "link/reader_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/reader_model.h"
#include "link_bench.h"

namespace cardsetup {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame is the start byte 02, two length bytes, the payload and one check byte. The check is the
// XOR of the length bytes and the payload, with the start byte left out: 00^02^0C^19 = 17. The
// report's first byte is report id 0.
TEST(ReaderWire, TwoByteRequestIsOneReportOfSixFrameBytes) {
  LinkBench bench;
  QueryPacing(bench.link);
  ASSERT_EQ(bench.reader.writtenReports().size(), 1u);
  // 02, length 00 02, class 0C, code 19, check 02^0C^19 = 17, then zeros.
  EXPECT_EQ(bench.reader.writtenReports()[0], (Bytes{0x00, 0x02, 0x00, 0x02, 0x0C, 0x19, 0x17, 0x00, 0x00}));
}

TEST(ReaderWire, WriteConfigIsFourFullReportsZeroPaddedToTheReportLength) {
  LinkBench bench;
  // A 12-byte output report still carries only 8 frame bytes, after the id byte, so the padding
  // shows up as trailing zeros.
  bench.reader.reports.outputLength = 12;
  SettingsRecord record = CallerRecord();
  ASSERT_EQ(WriteConfig(bench.link, record), STATUS_OK);

  Bytes payload{0x0C, 0x16};
  payload.insert(payload.end(), record.bytes.begin(), record.bytes.end());
  const Bytes frame = BuildFrame(payload);
  // The 28-byte payload (0C, 16 and the record) plus start, two length bytes and check gives 32
  // bytes, or four 8-byte pieces.
  ASSERT_EQ(frame.size(), 32u);
  // The length 0x001C gives 0x00 ^ 0x1C before the payload is folded in.
  std::uint8_t check = 0x00 ^ 0x1C;
  for (std::uint8_t b : payload) check ^= b;
  EXPECT_EQ(frame.back(), check);

  const auto& reports = bench.reader.writtenReports();
  ASSERT_EQ(reports.size(), 4u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    Bytes expected(12, 0);
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(8 * i), 8, expected.begin() + 1);
    EXPECT_EQ(reports[i], expected) << "report " << i;
  }
}

TEST(ReaderWire, LargestRequestFillsTheFrameBuffer) {
  LinkBench bench;
  Bytes parameters(MAX_WRITE_CONFIG_PARAMETERS, 0x33);
  ASSERT_EQ(WriteConfig(bench.link, parameters.data(), static_cast<std::uint16_t>(parameters.size())), STATUS_OK);
  // The largest parameter block makes a 1024-byte frame, which goes out as 128 pieces of 8 bytes.
  EXPECT_EQ(bench.reader.writtenReports().size(), 1024u / 8);

  // One more byte would not fit a request frame: refused before the reader is even opened.
  parameters.push_back(0x33);
  EXPECT_EQ(WriteConfig(bench.link, parameters.data(), static_cast<std::uint16_t>(parameters.size())), STATUS_LINK_FAILED);
  // Only the first call opened the reader; the size check comes before any open.
  EXPECT_EQ(bench.reader.openAttempts(), 1);
}

TEST(ReaderWire, InputLeftFromAnEarlierExchangeIsNeverTaken) {
  LinkBench bench;
  bench.reader.reports.inputLength = 65;
  // After the answer, in the same input report, a whole good frame: status 0, data 07.
  bench.reader.faults.trailingBytes = BuildFrame(Bytes{0x00, 0x07});
  SettingsRecord record;
  ASSERT_EQ(ReadConfig(bench.link, record), STATUS_OK);

  // The leftover frame stays unread. With a silent reader, the next command has only that frame to
  // take.
  bench.reader.faults = {};
  bench.reader.faults.silent = true;
  const std::uint64_t before = bench.clock.NowMs();
  EXPECT_EQ(QueryPacing(bench.link), CODE_QUERY_PACING);  // not 0x07
  // The manual clock moves by the whole 1000 ms answer wait, so the leftover status 0, data 07 was
  // not taken as the answer.
  EXPECT_EQ(bench.clock.NowMs() - before, 1000u);
}

TEST(ReaderQuery01, CopiesUpTo1023DataBytesAndNoMoreThanTheBufferHolds) {
  LinkBench bench;
  bench.reader.reports = {.inputLength = 65, .outputLength = 65};
  Bytes data(1023);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  bench.reader.model().query01Data = data;

  Bytes buffer(1023, 0xEE);
  EXPECT_EQ(ReaderQuery01(bench.link, buffer), STATUS_OK);
  EXPECT_EQ(buffer, data);
  // 1023 data bytes plus the status byte make a 1024-byte response.
  EXPECT_EQ(bench.link.responseLength, 1024);

  Bytes small(5, 0xEE);
  // A smaller buffer gets only its own size, here the first 5 data bytes.
  EXPECT_EQ(ReaderQuery01(bench.link, small), STATUS_OK);
  EXPECT_EQ(small, Bytes(data.begin(), data.begin() + 5));

  // A payload of 1025 bytes is refused; the buffer keeps what it held.
  bench.reader.model().query01Data.push_back(0x01);
  Bytes untouched(1023, 0xEE);
  EXPECT_EQ(ReaderQuery01(bench.link, untouched), STATUS_LINK_FAILED);
  EXPECT_EQ(untouched, Bytes(1023, 0xEE));
  EXPECT_EQ(bench.link.responseLength, 1024);  // kept from the last good response
}

TEST(ReaderCommand03, ReturnsTheReadersStatus) {
  LinkBench bench;
  EXPECT_EQ(ReaderCommand03(bench.link), STATUS_OK);
  bench.reader.model().status = 0x07;
  EXPECT_EQ(ReaderCommand03(bench.link), 0x07);
  bench.reader.Unplug();
  EXPECT_EQ(ReaderCommand03(bench.link), STATUS_OPEN_FAILED);
  // The unplugged call counts neither an open nor a close, so only the two good calls show.
  EXPECT_EQ(bench.reader.opens(), 2);
  EXPECT_EQ(bench.reader.closes(), 2);
}

TEST(VirtualReader, KeepsWhatWasWrittenForTheNextRead) {
  LinkBench bench;
  SettingsRecord sent = CallerRecord();
  ASSERT_EQ(WriteConfig(bench.link, sent), STATUS_OK);
  SettingsRecord read;
  ASSERT_EQ(ReadConfig(bench.link, read), STATUS_OK);
  EXPECT_EQ(read, CallerRecord());
  // The model also records the record as it arrived, apart from what a read returns.
  EXPECT_EQ(bench.reader.model().lastReceivedRecord, CallerRecord());
}

}  // namespace
}  // namespace cardsetup
