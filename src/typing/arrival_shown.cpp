/*
 * Turns what a reader typed into text that can be shown. Card parts or key arrivals are joined,
 * masked unless shown, and then passed through Visible, which replaces invisible characters with
 * visible symbols.
 */
#include "typing/arrival_shown.h"

#include "typing/card_numbers.h"
#include "typing/reader_output.h"

namespace cardsetup {
namespace {

void AppendVisible(SecretText& out, char32_t c, bool lineBreaks) {
  // CR and LF both show as CARRIAGE_RETURN_SHOWN. With lineBreaks, a real newline follows so that
  // the display wraps there.
  if (c == CARRIAGE_RETURN || c == U'\n') {
    out += CARRIAGE_RETURN_SHOWN;
    if (lineBreaks) out += U'\n';
  } else if (c == 0) {
    out += NOTHING_TYPED_SHOWN;
  } else if (c < U' ') {
    // For example, tab (0x09) becomes U+2409.
    out += static_cast<char32_t>(0x2400 + c);  // the control picture of a C0 control
  } else if (c == 0x7F) {
    out += U'\u2421';
  } else {
    out += c;
  }
}

}  // namespace

SecretText Visible(const SecretText& text, bool lineBreaks) {
  SecretText visible;
  // The spare room covers the extra newline each line break adds.
  visible.reserve(text.size() + 8);
  for (const char32_t c : text) AppendVisible(visible, c, lineBreaks);
  return visible;
}

SecretText PartArrival(const CardPart& part, bool shown) {
  switch (part.kind) {
    // Data parts carry a ready masked form, Extra parts are masked here, and every other kind is
    // shown as it arrived.
    case PartKind::Data: return shown ? part.arrived : part.masked;
    case PartKind::Extra: return MaskedUnlessShown(part.arrived, shown);
    default: return part.arrived;
  }
}

SecretText ArrivalShown(const DecodedCard& card, bool shown) {
  SecretText text;
  for (const CardPart& part : card.parts) text += PartArrival(part, shown);
  return Visible(text, true);
}

SecretText ArrivingShown(const KeyArrivals& arrivals, bool shown) {
  SecretText text;
  text.reserve(arrivals.size());
  for (const KeyArrival& arrival : arrivals) text += arrival.character;
  // Masking comes before Visible, so control pictures replace only characters that remain after
  // masking.
  return Visible(MaskedUnlessShown(text, shown), true);
}

}  // namespace cardsetup
