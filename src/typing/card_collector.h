// Where one card ends in a stream of arrivals: at the last carriage return the settings make the
// reader send for it, or after a pause longer than the character delay allows. The caller keeps
// the time: it hands each arrival over with its time and asks, when nothing has come for a while,
// whether the pause has ended the card.
#pragma once

#include <cstdint>
#include <optional>

#include "typing/desk_typing.h"
#include "typing/key_arrival.h"
#include "typing/reader_output.h"

namespace cardsetup {

class CardCollector {
 public:
  explicit CardCollector(ReaderOutput output, DeskTranslation desk = {});

  // Takes one arrival; true when it ends the card (its last carriage return).
  bool Add(const KeyArrival& arrival);
  // How long after the last arrival a pause ends the card, in milliseconds.
  std::int64_t PauseLimitMs() const;
  // Whether, at `nowMs`, the pause since the last arrival has ended the card (false with none).
  bool PauseEnds(std::int64_t nowMs) const;
  // When the card will have ended by a pause, if nothing more arrives; none with no arrival or
  // no time.
  std::optional<std::int64_t> PauseEndsAtMs() const;

  bool Empty() const { return arrivals_.empty(); }
  // The card's arrivals, leaving the collector empty for the next card.
  KeyArrivals Take();

 private:
  // How many carriage returns the card that has begun ends with.
  int CarriageReturnsExpected() const;

  ReaderOutput output_;
  DeskTranslation desk_;
  KeyArrivals arrivals_;
  int carriageReturns_ = 0;
};

}  // namespace cardsetup
