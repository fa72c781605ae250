#include "fleet/reader_in_use.h"

#include "link/reader_directory.h"

namespace cardsetup {

std::optional<ReaderInterface> ReaderInUse::Among(const std::vector<ReaderInterface>& listing) const {
  if (!chosen_) return ReaderAtIndex(listing, 1);
  for (const ReaderInterface& reader : listing) {
    if (SameReader(reader, *chosen_)) return reader;
  }
  return std::nullopt;
}

ReaderPin ReaderInUse::PinFor(const std::vector<ReaderInterface>& listing) const {
  if (chosen_) return ReaderPin(*chosen_);  // checked on the device each open reaches
  const std::optional<ReaderInterface> first = ReaderAtIndex(listing, 1);
  if (!first) {
    ReaderInterface none;
    none.path = "-";  // no node: every open finds no reader
    return ReaderPin(none);
  }
  return ReaderPin(*first);
}

}  // namespace cardsetup
