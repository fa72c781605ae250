// The response side of the exchange: any stream of input reports, of any lengths and report ids,
// arriving on time, late or never, answers each reader command in turn. Checks what every command
// promises, not only that nothing crashes: the status is one the command may give, the reader is
// closed again, the request went out as one well-formed frame, a response is taken only when it
// is the first frame in the input, the caller's bytes change only on success and only as far as
// the response reaches, and the time on the clock stays within the protocol's limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "link/reader_commands.h"
#include "link/reader_model.h"
#include "link_script.h"
#include "scripted_transport.h"

namespace cardsetup::fuzz {
namespace {

constexpr std::size_t MAX_COMMANDS = 8;
constexpr std::uint16_t NO_GOOD_RESPONSE = 0xFFFF;  // no good response is this long
constexpr std::uint16_t CALLER_SIZES = 1100;        // caller sizes tried: 0 to 1099 bytes

std::uint8_t CodeOf(Command command) {
  switch (command) {
    case Command::WriteRecord:
    case Command::WriteBytes: return CODE_WRITE_CONFIG;
    case Command::Read: return CODE_READ_CONFIG;
    case Command::QueryPacing: return CODE_QUERY_PACING;
    case Command::Query01: return CODE_QUERY_01;
    default: return CODE_COMMAND_03;
  }
}

// The payload and check byte that follow the first start byte of the input the link was served,
// when they make a good frame with a status byte.
struct FirstFrame {
  std::vector<std::uint8_t> payload;
  std::uint8_t check;
};

std::optional<FirstFrame> FirstGoodFrame(const std::vector<std::vector<std::uint8_t>>& served) {
  std::vector<std::uint8_t> stream;
  for (const auto& report : served) stream.insert(stream.end(), report.begin() + 1, report.end());
  const auto start = std::find(stream.begin(), stream.end(), FRAME_START);
  const std::size_t at = static_cast<std::size_t>(start - stream.begin());
  if (start == stream.end() || stream.size() < at + 3) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(stream[at + 1]) << 8 | stream[at + 2];
  if (length == 0 || length > MAX_RESPONSE_PAYLOAD || stream.size() < at + 3 + length + 1) return std::nullopt;
  FirstFrame frame{{stream.begin() + static_cast<std::ptrdiff_t>(at + 3),
                    stream.begin() + static_cast<std::ptrdiff_t>(at + 3 + length)},
                   stream[at + 3 + length]};
  if (FrameCheck(frame.payload.data(), length) != frame.check) return std::nullopt;
  return frame;
}

// What the caller hands the command: its record or buffer, exactly as large as it says, so that
// the address sanitizer catches a byte written past it.
struct CallerBytes {
  std::vector<std::uint8_t> bytes;
  std::size_t room = 0;  // how many of them a good response may replace
};

CallerBytes CallerFor(const ScriptedCommand& c) {
  std::size_t size = 0;
  std::size_t room = 0;
  switch (c.command) {
    case Command::WriteRecord:
    case Command::Read: size = room = RECORD_SIZE; break;
    case Command::WriteBytes: size = room = c.parameter % CALLER_SIZES; break;
    case Command::Query01:
      size = c.parameter % CALLER_SIZES;
      room = std::min<std::size_t>(size, MAX_RESPONSE_PAYLOAD - 1);
      break;
    default: break;
  }
  CallerBytes caller{std::vector<std::uint8_t>(size), room};
  for (std::size_t i = 0; i < size; ++i) caller.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  return caller;
}

std::uint8_t Run(ReaderLink& link, Command command, CallerBytes& caller) {
  switch (command) {
    case Command::WriteRecord:
    case Command::Read: {
      SettingsRecord record;
      std::copy(caller.bytes.begin(), caller.bytes.end(), record.bytes.begin());
      const std::uint8_t status = command == Command::Read ? ReadConfig(link, record) : WriteConfig(link, record);
      std::copy(record.bytes.begin(), record.bytes.end(), caller.bytes.begin());
      return status;
    }
    case Command::WriteBytes:
      return WriteConfig(link, caller.bytes.data(), static_cast<std::uint16_t>(caller.bytes.size()));
    case Command::QueryPacing: return QueryPacing(link);
    case Command::Query01: return ReaderQuery01(link, caller.bytes);
    default: return ReaderCommand03(link);
  }
}

void CheckRequest(const ScriptedCommand& c, const std::vector<std::uint8_t>& parameters,
                  const ScriptedTransport& transport, std::size_t expectedWrites) {
  std::vector<std::uint8_t> payload{COMMAND_CLASS, CodeOf(c.command)};
  payload.insert(payload.end(), parameters.begin(), parameters.end());
  const std::vector<std::uint8_t> frame = BuildFrame(payload);
  FUZZ_CHECK(transport.written.size() == expectedWrites, "wrong number of output reports for the request");
  for (std::size_t w = 0; w < transport.written.size(); ++w) {
    const std::vector<std::uint8_t>& report = transport.written[w];
    FUZZ_CHECK(report[0] == 0, "output report id is not 0");
    for (std::size_t b = 1; b < report.size(); ++b) {
      const std::size_t at = w * FRAME_PIECE + (b - 1);
      const bool framePart = b <= FRAME_PIECE && at < frame.size();
      FUZZ_CHECK(report[b] == (framePart ? frame[at] : 0), "output report does not carry the request frame");
    }
  }
}

// The served report that holds the first start byte, or -1.
int ReportWithStart(const std::vector<std::vector<std::uint8_t>>& served) {
  for (std::size_t r = 0; r < served.size(); ++r) {
    if (std::find(served[r].begin() + 1, served[r].end(), FRAME_START) != served[r].end()) return static_cast<int>(r);
  }
  return -1;
}

// Time while receiving: each report awaited before the start byte waits 1000 ms or what is left of
// the 5 s search, whichever is less; each one after it waits 50 ms; no time passes between reads.
void CheckReceiveTime(const ScriptedTransport& transport, std::uint64_t receiveStartMs, std::uint64_t endMs) {
  FUZZ_CHECK(transport.reads.empty() || transport.firstReadAtMs == receiveStartMs, "time passed before the first read");
  const int startReport = ReportWithStart(transport.served);
  bool hunting = true;
  std::uint64_t previousEndMs = receiveStartMs;
  for (const ScriptedTransport::ReadCall& read : transport.reads) {
    if (hunting) {
      const std::uint64_t spent = previousEndMs - receiveStartMs;
      FUZZ_CHECK(spent < START_HUNT_LIMIT_MS, "the start byte was still awaited after 5 s");
      FUZZ_CHECK(read.timeoutMs == std::min<std::uint64_t>(START_BYTE_TIMEOUT_MS, START_HUNT_LIMIT_MS - spent),
                 "a report before the start byte was awaited for the wrong time");
      if (startReport >= 0 && read.served == startReport) hunting = false;
    } else {
      FUZZ_CHECK(read.timeoutMs == FRAME_BYTE_TIMEOUT_MS, "a report after the start byte was not awaited 50 ms");
    }
    previousEndMs = read.endMs;
  }
  FUZZ_CHECK(endMs == previousEndMs, "time passed outside the reads");
}

void RunOne(ReaderLink& link, ScriptedTransport& transport, ManualClock& clock, const ScriptedCommand& c) {
  transport.Load(c);
  link.pacingEnabled = c.pacingBefore;
  link.responseLength = NO_GOOD_RESPONSE;
  const auto frameBufferBefore = link.FrameBuffer;
  CallerBytes caller = CallerFor(c);
  const std::vector<std::uint8_t> callerBefore = caller.bytes;
  const std::uint64_t startMs = clock.NowMs();

  const std::uint8_t result = Run(link, c.command, caller);

  const std::uint64_t elapsedMs = clock.NowMs() - startMs;
  static const bool trace = std::getenv("CARD_SETUP_FUZZ_TRACE") != nullptr;  // for looking at the corpus
  if (trace) {
    std::fprintf(stderr, "command %u: result %02X, response length %u, %llu ms, %zu written, %zu served\n",
                 static_cast<unsigned>(c.command), result, link.responseLength,
                 static_cast<unsigned long long>(elapsedMs), transport.written.size(), transport.served.size());
  }
  FUZZ_CHECK(link.currentDevice == NO_DEVICE, "currentDevice left open");
  FUZZ_CHECK(!transport.isOpen() && transport.opens == transport.closes, "a handle was left open");

  if (c.command == Command::WriteBytes && caller.bytes.size() > MAX_WRITE_CONFIG_PARAMETERS) {
    FUZZ_CHECK(result == STATUS_LINK_FAILED, "a record too long for one frame did not fail");
    FUZZ_CHECK(transport.openAttempts == 0 && elapsedMs == 0, "a record too long for one frame reached the reader");
    FUZZ_CHECK(caller.bytes == callerBefore, "a record too long for one frame was changed");
    return;
  }
  FUZZ_CHECK(transport.openAttempts == 1, "the command did not open the reader exactly once");
  if (c.openFails) {
    FUZZ_CHECK(result == STATUS_OPEN_FAILED, "no reader, but not STATUS_OPEN_FAILED");
    FUZZ_CHECK(transport.written.empty() && !transport.inputAsked(), "no reader, but reports went");
    FUZZ_CHECK(caller.bytes == callerBefore, "no reader, but the caller's bytes changed");
    FUZZ_CHECK(link.pacingEnabled == c.pacingBefore, "no reader, but pacing changed");
    FUZZ_CHECK(link.FrameBuffer == frameBufferBefore && elapsedMs == 0, "no reader, but the link did something");
    return;
  }
  FUZZ_CHECK(transport.opens == 1 && transport.closes == 1, "the reader was not opened and closed once");

  // The request.
  const std::uint8_t code = CodeOf(c.command);
  const bool sendsBytes = c.command == Command::WriteRecord || c.command == Command::WriteBytes;
  const std::vector<std::uint8_t> parameters = sendsBytes ? callerBefore : std::vector<std::uint8_t>{};
  const std::size_t frameLength = parameters.size() + 2 + FRAME_OVERHEAD;
  const std::size_t pieces = (frameLength + FRAME_PIECE - 1) / FRAME_PIECE;
  const bool pieceFits = c.outputLength >= MIN_OUTPUT_REPORT;
  const bool writeFails = pieceFits && c.failWriteAt != 0 && c.failWriteAt <= pieces;
  const bool sendFails = !pieceFits || writeFails;
  const std::size_t writes = !pieceFits ? 0 : writeFails ? c.failWriteAt : pieces;
  CheckRequest(c, parameters, transport, writes);

  // Time while sending: exactly the pauses and the failed write.
  const std::size_t goodWrites = writeFails ? writes - 1 : writes;
  const std::size_t pausedPieces = std::min(goodWrites, frameLength / FRAME_PIECE);
  const std::uint64_t sendMs = (transport.inputAsked() ? transport.firstReadAtMs : clock.NowMs()) - startMs;
  FUZZ_CHECK(sendMs == (c.pacingBefore ? PACING_PAUSE_MS * pausedPieces : 0) + (writeFails ? WRITE_TIMEOUT_MS : 0),
             "time spent sending is not the pauses and the failed write");
  const std::uint64_t receiveMs = elapsedMs - sendMs;
  CheckReceiveTime(transport, startMs + sendMs, clock.NowMs());
  if (sendFails) {
    FUZZ_CHECK(!transport.inputAsked(), "input read after the request failed");
    FUZZ_CHECK(link.FrameBuffer[1] == code, "a failed request did not keep the command code");
  }

  // The response: taken only when it is the first frame of the input.
  const bool good = link.responseLength != NO_GOOD_RESPONSE;
  const std::optional<FirstFrame> first = FirstGoodFrame(transport.served);
  if (good) {
    FUZZ_CHECK(first && first->payload.size() == link.responseLength, "took a response that is not the first good frame");
    FUZZ_CHECK(std::equal(first->payload.begin(), first->payload.end(), link.FrameBuffer.begin()) &&
                   link.FrameBuffer[link.responseLength] == first->check,
               "FrameBuffer does not hold the response frame");
  } else {
    FUZZ_CHECK(link.FrameBuffer[0] == STATUS_LINK_FAILED, "a failed exchange did not leave STATUS_LINK_FAILED");
    FUZZ_CHECK(!first || receiveMs >= START_HUNT_LIMIT_MS, "refused a good frame before the start-byte limit");
  }

  // The command's own ending.
  if (c.command == Command::QueryPacing) {
    FUZZ_CHECK(result == link.FrameBuffer[1], "QueryPacing did not return FrameBuffer[1]");
    FUZZ_CHECK(link.pacingEnabled == (result != 0 && result != 1), "pacing does not follow the answer");
    return;
  }
  FUZZ_CHECK(result == link.FrameBuffer[0], "the status is not FrameBuffer[0]");
  FUZZ_CHECK(link.pacingEnabled == c.pacingBefore, "pacing changed outside QueryPacing");
  std::size_t copied = 0;
  if (result == STATUS_OK && good) copied = std::min<std::size_t>(link.responseLength - 1u, caller.room);
  FUZZ_CHECK(result != STATUS_OK || good, "STATUS_OK without a good response");
  FUZZ_CHECK(std::equal(caller.bytes.begin(), caller.bytes.begin() + static_cast<std::ptrdiff_t>(copied),
                        link.FrameBuffer.begin() + 1),
             "the caller did not get the response data");
  FUZZ_CHECK(std::equal(caller.bytes.begin() + static_cast<std::ptrdiff_t>(copied), caller.bytes.end(),
                        callerBefore.begin() + static_cast<std::ptrdiff_t>(copied)),
             "caller's bytes changed beyond the response data, or without STATUS_OK");
}

}  // namespace
}  // namespace cardsetup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cardsetup;
  using namespace cardsetup::fuzz;
  const std::vector<ScriptedCommand> script = ParseScript({data, size}, MAX_COMMANDS);
  ManualClock clock;
  ScriptedTransport transport(clock);
  ReaderLink link(transport, clock);
  for (const ScriptedCommand& command : script) RunOne(link, transport, clock, command);
  return 0;
}
