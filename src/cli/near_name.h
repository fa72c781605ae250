// The name a mistyped one was probably meant to be, for "did you mean ...?" in the messages about
// unknown commands and settings.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace cardsetup {

// The edits that turn one text into the other, letters compared without regard to case: a letter
// added, left out, changed, or two neighbours swapped (each one edit; optimal string alignment).
std::size_t EditDistance(std::string_view a, std::string_view b);

// The name of `names` nearest to `typed`, when it is near enough to be what was meant: at most
// max(2, length of `typed` / 4) edits away. The first of equally near names; none when `typed` is
// itself one of them or nothing is near.
std::optional<std::string_view> NearName(std::string_view typed, std::span<const std::string_view> names);

}  // namespace cardsetup
