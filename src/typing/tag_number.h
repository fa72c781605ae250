// A tag's number as the reader types it: in hex or in decimal ("Dec Output enable"), its bytes in
// the card's order or reversed ("Reverse output"); read back from what arrived, and rendered in
// every one of those ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "typing/card_decoder.h"
#include "typing/reader_output.h"

namespace cardsetup {

struct TagNumber {
  std::vector<std::uint8_t, WipingAllocator<std::uint8_t>> bytes;  // in the card's order
  NumberProblem problem = NumberProblem::None;
};

// The UID's bytes read from the digits as `rfid` makes the reader type them. A number that cannot
// be read that way but can the other (decimal for hex, hex for decimal) is read so, with the
// problem set.
TagNumber ReadTagNumber(std::u32string_view digits, const RfidOutput& rfid);

// The number in each of the four ways, the settings' own way marked.
std::vector<NumberRendering> RenderTagNumber(const TagNumber& number, const RfidOutput& rfid);

// Whether memory data arrived as whole bytes of hex digits.
NumberProblem CheckMemoryData(std::u32string_view digits);

}  // namespace cardsetup
