// How a reader-commands fuzz input is read: a run of reader commands, each with the reports the
// scripted reader sends back. The same layout is written by EncodeScript, which writes the starting corpus.
//
// Per command (all numbers big-endian; the input may end anywhere, missing bytes read as 0):
//   op           bits 0-2 command (modulo the number of commands), bit 3 pacing on before it,
//                bit 4 the reader cannot be opened
//   u16          output report length the transport reports (modulo 1040)
//   u16          input report length the transport reports, until a report changes it
//   u8           the n-th output report write fails (0: none does)
//   u16          WriteBytes: parameter count; Query01: the caller's buffer size
//   u8           number of reports that follow
//   per report:  flags  bits 0-1 arrival (0 at once, 1 late, 2 lost: the read times out,
//                       3 the read fails at once), bit 2 a new input report length (u16) follows,
//                       bit 3 a report id (u8) follows, bit 4 a fill count (u16) follows,
//                       bit 5 a delay in ms (u16) follows
//                then, for a report that arrives, its bytes after the report id: input report
//                length - 1 of them, at most 1023
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cardsetup::fuzz {

enum class Command : std::uint8_t { WriteRecord, WriteBytes, Read, QueryPacing, Query01, Command03, COUNT };

enum class Arrival : std::uint8_t { Now, Late, Lost, Failed };

struct ScriptedReport {
  Arrival arrival = Arrival::Now;
  std::uint16_t inputLength = 0;          // the input report length reported while this report is next
  bool newLength = false;                 // inputLength was given with this report
  std::uint8_t reportId = 0;
  std::optional<std::uint16_t> fill;      // bytes written into the reader's buffer; all when empty
  std::uint16_t delayMs = 0;              // Late: arrives after this long
  std::vector<std::uint8_t> bytes;        // after the report id
};

struct ScriptedCommand {
  Command command = Command::Read;
  bool pacingBefore = false;
  bool openFails = false;
  std::uint16_t outputLength = 9;
  std::uint16_t inputLength = 9;
  std::uint8_t failWriteAt = 0;
  std::uint16_t parameter = 0;
  std::vector<ScriptedReport> reports;
};

// At most maxCommands commands; an empty input gives none.
std::vector<ScriptedCommand> ParseScript(std::span<const std::uint8_t> input, std::size_t maxCommands);

// The input that ParseScript reads back as these commands.
std::vector<std::uint8_t> EncodeScript(const std::vector<ScriptedCommand>& commands);

}  // namespace cardsetup::fuzz
