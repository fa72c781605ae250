/*
 * Finds the known name nearest a mistyped one by a case-blind optimal string alignment distance,
 * limited by the typed length.
 */
#include "cli/near_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace cardsetup {
namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: d[i][j] is the distance between the first i letters of a and the
  // first j of b.
  std::vector<std::size_t> beforeLast(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      // A swap of two neighbours counts as one edit: "ab" against "ba" gives 1 rather than 2.
      if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) && SameLetter(a[i - 2], b[j - 1])) {
        row[j] = std::min(row[j], beforeLast[j - 2] + 1);
      }
    }
    // The rows rotate, so `last` now holds the row just computed. The old `beforeLast` becomes the
    // next `row`, which is fully rewritten, since row[0] and every j are set.
    std::swap(beforeLast, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::optional<std::string_view> NearName(std::string_view typed, std::span<const std::string_view> names) {
  // The limit grows with the typed length: 12 letters allow 3 edits, while 8 or fewer allow 2.
  const std::size_t most = std::max<std::size_t>(2, typed.size() / 4);
  std::optional<std::string_view> nearest;
  std::size_t nearestDistance = most + 1;
  for (const std::string_view name : names) {
    // This equality is case-sensitive, while the distance ignores case: "Write" against "write" is
    // not an exact hit, but scores 0 and is offered.
    if (name == typed) return std::nullopt;
    const std::size_t distance = EditDistance(typed, name);
    // The strict < keeps the first of several names at the same distance.
    if (distance < nearestDistance) {
      nearest = name;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace cardsetup
