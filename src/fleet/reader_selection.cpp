/*
 * Turns a reader listing and the user's choice into SelectedReaders. Path and serial choices go
 * through OneOf, which accepts exactly one match; All keeps every openable reader; First and Index
 * take one reader by position.
 */
#include "fleet/reader_selection.h"

#include "link/node_path.h"
#include "link/reader_directory.h"

namespace cardsetup {
namespace {

// One reader out of those that match a path or serial number.
SelectedReaders OneOf(const std::vector<ReaderInterface>& matching, SelectedReaders selected) {
  selected.matching = matching.size();
  // With no match or several, readers stays empty; a single unopenable match is still returned, so
  // the caller can name it in its message.
  if (matching.empty()) {
    selected.problem = SelectedReaders::Problem::NoReader;
  } else if (matching.size() > 1) {
    selected.problem = SelectedReaders::Problem::Several;
  } else if (!matching.front().openable) {
    selected.problem = SelectedReaders::Problem::NotOpenable;
    selected.readers = matching;
  } else {
    selected.readers = matching;
  }
  return selected;
}

}  // namespace

SelectedReaders SelectReaders(const std::vector<ReaderInterface>& listing, const ReaderChoice& choice) {
  SelectedReaders selected;
  // Set before the switch so every return carries the number listed, whatever the problem.
  selected.listed = listing.size();
  switch (choice.by) {
    case ReaderChoice::By::Path:
      // Whatever name the user gave, the node it leads to is the one listed, checked and opened.
      return OneOf(ReadersAtPath(listing, FollowLinks(choice.value)), selected);
    case ReaderChoice::By::Serial:
      return OneOf(ReadersWithSerial(listing, choice.value), selected);
    case ReaderChoice::By::All:
      for (const ReaderInterface& reader : listing) {
        if (reader.openable) selected.readers.push_back(reader);
      }
      // For All, matching counts only openable readers, so a listing of unopenable readers alone
      // gives NoReader.
      selected.matching = selected.readers.size();
      if (selected.readers.empty()) selected.problem = SelectedReaders::Problem::NoReader;
      return selected;
    case ReaderChoice::By::First:
    case ReaderChoice::By::Index: {
      // First is position 1; only First sets oneOfSeveral, since with an explicit index the user
      // did choose.
      const std::uint16_t index = choice.by == ReaderChoice::By::First ? 1 : choice.index;
      const std::optional<ReaderInterface> reader = ReaderAtIndex(listing, index);
      if (!reader) {
        selected.problem = SelectedReaders::Problem::NoReader;
        return selected;
      }
      selected.readers = {*reader};
      selected.matching = 1;
      selected.oneOfSeveral = choice.by == ReaderChoice::By::First && SeveralReaders(listing);
      return selected;
    }
  }
  return selected;
}

}  // namespace cardsetup
