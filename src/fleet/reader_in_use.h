// The reader the form works on: the first one attached until the user chooses one, then the chosen
// one, held by its node and device (serial number, else USB bus and device number). A chosen reader
// that is gone is not replaced by another: the action then finds no reader.
#pragma once

#include <optional>
#include <vector>

#include "link/reader_interfaces.h"
#include "link/reader_pin.h"

namespace cardsetup {

class ReaderInUse {
 public:
  void Choose(const ReaderInterface& reader) { chosen_ = reader; }
  const std::optional<ReaderInterface>& chosen() const { return chosen_; }

  // The reader in use among `listing`: the chosen one, or the first that can be opened; nothing
  // when it is not listed.
  std::optional<ReaderInterface> Among(const std::vector<ReaderInterface>& listing) const;

  // The pin of the next action, for the readers listed now.
  ReaderPin PinFor(const std::vector<ReaderInterface>& listing) const;

 private:
  std::optional<ReaderInterface> chosen_;
};

}  // namespace cardsetup
