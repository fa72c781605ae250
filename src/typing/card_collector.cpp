/*
 * Collects one card's key arrivals and says when the card has ended, either by a count of carriage
 * returns or by a pause. Add counts carriage returns as the reader meant them through the desk
 * layout and compares the count with what the output expects. The pause methods read only the last
 * arrival's time, so the caller supplies the clock. Take hands the arrivals over and resets the
 * count for the next card.
 */
#include "typing/card_collector.h"

#include <utility>

#include "typing/typing_gaps.h"

namespace cardsetup {

CardCollector::CardCollector(ReaderOutput output, DeskTranslation desk) : output_(std::move(output)), desk_(std::move(desk)) {}

int CardCollector::CarriageReturnsExpected() const {
  // A tag's output, when it ends with a carriage return, is one line: what came before the first
  // carriage return is its sentinels and digits only.
  if (output_.rfid && output_.rfid->carriageReturn) {
    // The answer is 1 only if every meant character before the first carriage return is a hex
    // digit or one of the tag's sentinels, or if the output sends no magnetic tracks at all.
    bool tagLike = true;
    for (const KeyArrival& arrival : arrivals_) {
      const char32_t c = MeantCharacter(arrival, desk_);
      if (c == CARRIAGE_RETURN) break;
      tagLike = tagLike && (IsHexDigit(c) || c == output_.rfid->start || c == output_.rfid->end);
    }
    // Otherwise the text does not look like a tag's line, so it is counted as magnetic output.
    if (tagLike || !output_.Magnetic()) return 1;
  }
  return output_.MagneticCarriageReturns();
}

bool CardCollector::Add(const KeyArrival& arrival) {
  arrivals_.push_back(arrival);
  if (MeantCharacter(arrival, desk_) != CARRIAGE_RETURN) return false;
  ++carriageReturns_;
  const int expected = CarriageReturnsExpected();
  // With zero expected, no carriage return ends the card, and only a pause can.
  return expected > 0 && carriageReturns_ >= expected;
}

std::int64_t CardCollector::PauseLimitMs() const { return PauseEndingCardMs(output_.characterDelayMs); }

std::optional<std::int64_t> CardCollector::PauseEndsAtMs() const {
  // The last arrival alone sets the deadline, and an arrival without a time gives none even if
  // earlier ones had times.
  if (arrivals_.empty() || !arrivals_.back().atMs) return std::nullopt;
  return *arrivals_.back().atMs + PauseLimitMs();
}

bool CardCollector::PauseEnds(std::int64_t nowMs) const {
  const std::optional<std::int64_t> at = PauseEndsAtMs();
  // The comparison is strict: at exactly the deadline the card has not yet ended.
  return at && nowMs > *at;
}

KeyArrivals CardCollector::Take() {
  KeyArrivals card = std::move(arrivals_);
  // The moved-from vector is reassigned so that the collector starts the next card empty.
  arrivals_ = KeyArrivals();
  carriageReturns_ = 0;
  return card;
}

}  // namespace cardsetup
