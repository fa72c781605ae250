/*
 * Turns a fuzz input into scripted reader commands and writes such commands back in the same
 * layout. ParseScript reads each command's op byte, lengths, failing write, parameter and report
 * count, then each report's flags, optional fields and bytes. Reader returns zeros once the input
 * runs out, so any input parses. EncodeScript writes fields in the same order and carries the
 * current input report length from report to report, so each report's bytes get the size the
 * parser will read.
 */
#include "link_script.h"

#include <algorithm>

namespace cardsetup::fuzz {
namespace {

constexpr std::uint8_t OP_COMMAND = 0x07;
constexpr std::uint8_t OP_PACING = 0x08;
constexpr std::uint8_t OP_OPEN_FAILS = 0x10;
constexpr std::uint8_t REPORT_ARRIVAL = 0x03;
constexpr std::uint8_t REPORT_LENGTH = 0x04;
constexpr std::uint8_t REPORT_ID = 0x08;
constexpr std::uint8_t REPORT_FILL = 0x10;
constexpr std::uint8_t REPORT_DELAY = 0x20;
constexpr std::size_t MAX_REPORT_BYTES = 1023;
// Output report lengths tried: 0 to 1039. Longer ones only make the request's reports longer.
constexpr std::uint16_t MAX_OUTPUT_LENGTH = 1040;

// Bytes a report that arrives carries after its id, for the input report length in force.
std::size_t ReportBytes(std::uint16_t inputLength) {
  // An input length of 0 carries no bytes; a length of 9 gives 8, and 2000 is capped at 1023.
  return std::min<std::size_t>(inputLength > 0 ? inputLength - 1u : 0u, MAX_REPORT_BYTES);
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> input) : input_(input) {}
  bool done() const { return at_ >= input_.size(); }
  // Reads past the end give 0 and leave the position where it is.
  std::uint8_t U8() { return at_ < input_.size() ? input_[at_++] : 0; }
  std::uint16_t U16() {
    const std::uint16_t high = U8();
    return static_cast<std::uint16_t>(high << 8 | U8());
  }
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    // Takes at most what is left, then pads with zeros to count, so a short input still yields
    // count bytes.
    const std::size_t take = std::min(count, input_.size() - std::min(at_, input_.size()));
    std::vector<std::uint8_t> bytes(input_.begin() + static_cast<std::ptrdiff_t>(at_),
                                    input_.begin() + static_cast<std::ptrdiff_t>(at_ + take));
    at_ += take;
    bytes.resize(count, 0);
    return bytes;
  }

 private:
  std::span<const std::uint8_t> input_;
  std::size_t at_ = 0;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace

std::vector<ScriptedCommand> ParseScript(std::span<const std::uint8_t> input, std::size_t maxCommands) {
  std::vector<ScriptedCommand> commands;
  Reader in(input);
  while (!in.done() && commands.size() < maxCommands) {
    ScriptedCommand c;
    const std::uint8_t op = in.U8();
    // The three bits give 0 to 7, taken modulo COUNT (6), so ops 6 and 7 become WriteRecord and
    // WriteBytes.
    c.command = static_cast<Command>((op & OP_COMMAND) % static_cast<unsigned>(Command::COUNT));
    c.pacingBefore = (op & OP_PACING) != 0;
    c.openFails = (op & OP_OPEN_FAILS) != 0;
    // For example, 0xFFFF gives 65535 % 1040 = 15.
    c.outputLength = static_cast<std::uint16_t>(in.U16() % MAX_OUTPUT_LENGTH);
    c.inputLength = in.U16();
    c.failWriteAt = in.U8();
    c.parameter = in.U16();
    const std::uint8_t reportCount = in.U8();
    // The length in force, which a report with a new length changes for itself and every later
    // report of this command.
    std::uint16_t inputLength = c.inputLength;
    // Ends early when the input runs out, so a command can hold fewer reports than its count byte
    // says.
    for (unsigned r = 0; r < reportCount && !in.done(); ++r) {
      ScriptedReport report;
      const std::uint8_t flags = in.U8();
      report.arrival = static_cast<Arrival>(flags & REPORT_ARRIVAL);
      if (flags & REPORT_LENGTH) {
        inputLength = in.U16();
        report.newLength = true;
      }
      report.inputLength = inputLength;
      if (flags & REPORT_ID) report.reportId = in.U8();
      if (flags & REPORT_FILL) report.fill = in.U16();
      if (flags & REPORT_DELAY) report.delayMs = in.U16();
      // Only a report that arrives carries bytes; Lost and Failed reports read none.
      if (report.arrival == Arrival::Now || report.arrival == Arrival::Late) {
        report.bytes = in.Bytes(ReportBytes(inputLength));
      }
      c.reports.push_back(std::move(report));
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

std::vector<std::uint8_t> EncodeScript(const std::vector<ScriptedCommand>& commands) {
  std::vector<std::uint8_t> out;
  for (const ScriptedCommand& c : commands) {
    out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(c.command) | (c.pacingBefore ? OP_PACING : 0) |
                                            (c.openFails ? OP_OPEN_FAILS : 0)));
    PutU16(out, c.outputLength);
    PutU16(out, c.inputLength);
    out.push_back(c.failWriteAt);
    PutU16(out, c.parameter);
    // The count must fit one byte, so reports past the 255th are not written.
    out.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(c.reports.size(), 255)));
    std::uint16_t inputLength = c.inputLength;
    for (std::size_t r = 0; r < std::min<std::size_t>(c.reports.size(), 255); ++r) {
      const ScriptedReport& report = c.reports[r];
      std::uint8_t flags = static_cast<std::uint8_t>(report.arrival);
      if (report.newLength) flags |= REPORT_LENGTH;
      if (report.reportId != 0) flags |= REPORT_ID;
      // The flag follows whether fill is present, so a fill of 0 is still written.
      if (report.fill) flags |= REPORT_FILL;
      if (report.delayMs != 0) flags |= REPORT_DELAY;
      out.push_back(flags);
      if (report.newLength) {
        inputLength = report.inputLength;
        PutU16(out, inputLength);
      }
      if (report.reportId != 0) out.push_back(report.reportId);
      if (report.fill) PutU16(out, *report.fill);
      if (report.delayMs != 0) PutU16(out, report.delayMs);
      if (report.arrival == Arrival::Now || report.arrival == Arrival::Late) {
        std::vector<std::uint8_t> bytes = report.bytes;
        // Padded or cut to the size ParseScript reads for this length; any other size would shift
        // every field after it.
        bytes.resize(ReportBytes(inputLength), 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
      }
    }
  }
  return out;
}

}  // namespace cardsetup::fuzz
