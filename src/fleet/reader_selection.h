// Which readers a command works on: the one chosen by position, device path or serial number, the
// first when none is chosen, or every one that can be opened; and the fact that one reader was
// taken out of several without being chosen. Both faces count the readers this one way: every
// reader listed, whether this user can open it or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/reader_interfaces.h"

namespace cardsetup {

struct ReaderChoice {
  enum class By { First, Index, Path, Serial, All } by = By::First;
  std::uint16_t index = 1;  // By::Index
  std::string value;        // By::Path: the device path (its links followed once, when chosen); By::Serial: the serial number
};

struct SelectedReaders {
  enum class Problem {
    None,
    NoReader,     // none listed (By::First, By::All), or none at that position, path or serial number
    Several,      // more than one listed reader matches the path or serial number: `matching` says how many
    NotOpenable,  // the one that matches cannot be opened by this user
  } problem = Problem::None;
  std::vector<ReaderInterface> readers;  // the readers to work on, in listing order
  std::size_t matching = 0;              // how many listed readers the choice matched
  std::size_t listed = 0;                // how many readers are attached

  // The first reader was taken for the user out of several attached (nothing chosen).
  bool oneOfSeveral = false;
};

SelectedReaders SelectReaders(const std::vector<ReaderInterface>& listing, const ReaderChoice& choice);

// Several readers attached: the fact behind the note "N readers attached; using ..." (both faces).
inline bool SeveralReaders(const std::vector<ReaderInterface>& listing) { return listing.size() > 1; }

}  // namespace cardsetup
