// The gaps between the characters of one card, set against "Character Delay (100ms)".
#pragma once

#include <cstdint>
#include <optional>

#include "typing/card_decoder.h"
#include "typing/key_arrival.h"

namespace cardsetup {

// How far the typical gap may stray from the delay: a keyboard's reports come every few
// milliseconds, and the desk's handling of keys adds its own.
inline constexpr std::int64_t GAP_TOLERANCE_MS = 50;
inline constexpr int GAP_TOLERANCE_PERCENT = 20;

// How long a pause after a character ends a card: longer than the delay allows by this much.
inline constexpr std::int64_t PAUSE_BEYOND_DELAY_MS = 500;

// The tolerance for a delay in milliseconds.
std::int64_t GapToleranceMs(int delayMs);
// How long after the last character a pause ends the card.
std::int64_t PauseEndingCardMs(int delayMs);

// The gaps between consecutive arrivals; none when there are fewer than two or any has no time.
std::optional<GapMeasure> MeasureGaps(const KeyArrivals& arrivals, int delayMs);

}  // namespace cardsetup
