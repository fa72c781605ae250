// The characters of one card as a window shows them: part by part as they came, carriage returns
// made visible, and the card's data masked as the decoder masks it unless shown on purpose.
#pragma once

#include "typing/card_decoder.h"
#include "typing/key_arrival.h"
#include "typing/secret_text.h"

namespace cardsetup {

// A carriage return shows as this arrow followed by a line break, so that each line the reader
// ends starts a new one; a key that typed nothing (a dead key) as the empty-set sign.
inline constexpr char32_t CARRIAGE_RETURN_SHOWN = U'\u21B5';
inline constexpr char32_t NOTHING_TYPED_SHOWN = U'\u2205';

// What arrived for one part: a data part as the decoder masked it, characters the settings do not
// send with their letters and digits as '*', unless `shown`; sentinels and carriage returns as
// they came. Nothing for a part that did not arrive. Control characters are not made visible here.
SecretText PartArrival(const CardPart& part, bool shown);

// Text made visible: carriage returns as CARRIAGE_RETURN_SHOWN (and a line break, with
// `lineBreaks`), nothing typed as NOTHING_TYPED_SHOWN, other control characters as their pictures
// (U+2400 on).
SecretText Visible(const SecretText& text, bool lineBreaks);

// The card's arrivals in the order they came, each part as PartArrival gives it, made visible
// with line breaks.
SecretText ArrivalShown(const DecodedCard& card, bool shown);

// A card still arriving, before it has ended: every letter and digit as '*' unless `shown`, made
// visible as above.
SecretText ArrivingShown(const KeyArrivals& arrivals, bool shown);

}  // namespace cardsetup
