/*
 * Measures the gaps between successive key arrivals and checks the median gap against the
 * character delay, within a tolerance that grows with the delay.
 */
#include "typing/typing_gaps.h"

#include <algorithm>
#include <vector>

namespace cardsetup {

// Example: a 300 ms delay gives 50 + 60 = 110 ms.
std::int64_t GapToleranceMs(int delayMs) { return GAP_TOLERANCE_MS + delayMs * GAP_TOLERANCE_PERCENT / 100; }

// With a 300 ms delay this gives 300 + 110 + 500 = 910 ms.
std::int64_t PauseEndingCardMs(int delayMs) { return delayMs + GapToleranceMs(delayMs) + PAUSE_BEYOND_DELAY_MS; }

std::optional<GapMeasure> MeasureGaps(const KeyArrivals& arrivals, int delayMs) {
  if (arrivals.size() < 2) return std::nullopt;
  std::vector<std::int64_t> gaps;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    if (!arrivals[i].atMs || !arrivals[i - 1].atMs) return std::nullopt;
    // A negative gap from out-of-order times is clamped to 0.
    gaps.push_back(std::max<std::int64_t>(0, *arrivals[i].atMs - *arrivals[i - 1].atMs));
  }
  std::sort(gaps.begin(), gaps.end());
  GapMeasure measure;
  measure.count = static_cast<int>(gaps.size());
  measure.shortestMs = gaps.front();
  measure.longestMs = gaps.back();
  // After sorting, the middle element is the median, or the upper middle one for an even count.
  measure.typicalMs = gaps[gaps.size() / 2];
  measure.expectedMs = delayMs;
  measure.toleranceMs = GapToleranceMs(delayMs);
  const std::int64_t off = measure.typicalMs - delayMs;
  measure.asSet = off <= measure.toleranceMs && off >= -measure.toleranceMs;
  return measure;
}

}  // namespace cardsetup
