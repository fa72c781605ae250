// Readers in software at device nodes, each with what a USB device tells of itself (serial number,
// bus and device number), for the cases in which a face must keep to the reader it chose: two
// readers with serial numbers, two without, a reader swapped between two steps, a node number
// given to another reader. Both faces run the same table of cases against it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/reader_directory.h"
#include "link/virtual_reader.h"

namespace cardsetup::testing_support {

class PinningDesk : public ReaderDirectory {
 public:
  // A reader at `path`, listed with the next number.
  void Add(const std::string& path, const std::string& serial, const std::string& usbDevice);
  // From the `opens`-th open on (counting every open of any node, from 1), the node at `path` leads
  // to another device, a new reader; the one there before is gone.
  void SwapAt(int opens, const std::string& path, const std::string& serial, const std::string& usbDevice);

  std::vector<ReaderInterface> List() override;
  std::unique_ptr<HidTransport> NewTransport() override;
  Clock& LinkClock() override { return clock; }

  // Runs `step` just before the `opens`-th open from now on (counted as SwapAt counts them): a
  // reader that refuses, changes or goes away at one step of an action.
  void AtOpen(int opens, std::function<void()> step) { steps_.push_back({opens_ + opens, std::move(step)}); }

  // Which reader got a record sent: the number it was added as (from 0, swapped-in ones after
  // them); -1 when none did.
  int Written() const;

  // The reader added as number `seat` (from 0, swapped-in ones after them).
  VirtualReader& Reader(std::size_t seat) { return *seats_.at(seat).reader; }

  ManualClock clock;

 private:
  class Transport;
  struct Seat {
    DeviceIdentity identity;
    std::unique_ptr<VirtualReader> reader;
  };
  struct Swap {
    int opens;
    std::size_t seat;  // the seat the node leads to from then on
  };
  Seat* At(const std::string& path);
  void Opened();  // counts an open and makes the swaps due

  std::vector<Seat> seats_;      // every reader ever on the desk, in the order they came
  std::vector<std::size_t> at_;  // the seats the nodes lead to now
  std::vector<Swap> swaps_;
  struct Step {
    int opens;
    std::function<void()> run;
  };
  std::vector<Step> steps_;
  int opens_ = 0;
};

struct PinningCase {
  const char* name;
  std::function<void(PinningDesk&)> arrange;
  std::string chosen;  // the device path the face is told to use
  int written;         // the reader (PinningDesk::Written) that gets the record; -1: "no reader"
};

// Every case, for each face to run.
const std::vector<PinningCase>& PinningCases();

}  // namespace cardsetup::testing_support
