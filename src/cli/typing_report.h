// What `test` and `keys` print: a decoded card and the layout check, in words for people or as
// JSON for scripts. A card's number and name are masked unless `shown`.
#pragma once

#include <ostream>

#include "typing/card_decoder.h"
#include "typing/layout_check.h"
#include "typing/layout_in_force.h"
#include "typing/reader_output.h"

namespace cardsetup {

// The card in lines: what it is and whether it arrived as set, its tracks or its tag's number
// in every rendering, its number and name, the parts that differ, and the gaps.
void PrintCard(std::ostream& out, int number, const DecodedCard& card, const ReaderOutput& output, bool shown);

// The same as one JSON object on one line.
void PrintCardJson(std::ostream& out, int number, const DecodedCard& card, bool shown);

// The layout and where it came from, then each character it types otherwise and the sentinels it keeps.
void PrintLayoutCheck(std::ostream& out, const LayoutCheck& check, const LayoutInForce& layout);
void PrintLayoutCheckJson(std::ostream& out, const LayoutCheck& check, const LayoutInForce& layout);

}  // namespace cardsetup
