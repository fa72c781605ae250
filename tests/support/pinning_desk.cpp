/*
 * Builds a desk of HID card readers whose device nodes can be pointed at another reader partway
 * through a test. seats_ keeps every reader ever added, and at_ maps each current node to a seat
 * by index. Each open through the nested Transport first calls Opened, which counts the open, runs
 * the steps due and applies the swaps due, and only then looks up the node. A handle reports the
 * identity of the seat it reached when it was opened.
 */
#include "pinning_desk.h"

#include <map>

#include "routing_transport.h"

namespace cardsetup::testing_support {

// Each open goes to the reader the node leads to at that moment, which tells the identity of its seat.
class PinningDesk::Transport : public RoutingTransport {
 public:
  explicit Transport(PinningDesk& desk) : desk_(desk) {}

 protected:
  HidTransport* Route(const std::string& path) override {
    // Opened runs before At, so a swap due at this open already redirects it: with SwapAt(1, ...),
    // the very first open reaches the new reader.
    desk_.Opened();
    Seat* seat = desk_.At(path);
    if (seat == nullptr) return nullptr;
    // Keyed by reader rather than by handle, so IdentityAt can find the entry from the transport
    // pointer alone.
    opened_[seat->reader.get()] = seat->identity;
    return seat->reader.get();
  }
  std::optional<DeviceIdentity> IdentityAt(const std::string&, HidTransport& to, HidHandle) override {
    // The cast holds because Route hands out only seat readers; at() throws for a transport that
    // was never routed here.
    return opened_.at(static_cast<VirtualReader*>(&to));
  }

 private:
  PinningDesk& desk_;
  std::map<VirtualReader*, DeviceIdentity> opened_;
};

namespace {

DeviceIdentity SeatIdentity(const std::string& path, const std::string& serial, const std::string& usbDevice) {
  DeviceIdentity identity;
  identity.path = path;
  identity.serial = serial;
  // The bus is the same for every seat, so readers differ only by serial and device number, and
  // with empty serials only by usbDevice.
  identity.usbBus = "1";
  identity.usbDevice = usbDevice;
  return identity;
}

}  // namespace

void PinningDesk::Add(const std::string& path, const std::string& serial, const std::string& usbDevice) {
  seats_.push_back({SeatIdentity(path, serial, usbDevice), std::make_unique<VirtualReader>(clock)});
  // Indices rather than pointers, because push_back may move the seats; for the same reason Route
  // uses the Seat pointer from At at once.
  at_.push_back(seats_.size() - 1);
}

void PinningDesk::SwapAt(int opens, const std::string& path, const std::string& serial, const std::string& usbDevice) {
  seats_.push_back({SeatIdentity(path, serial, usbDevice), std::make_unique<VirtualReader>(clock)});
  // The new seat stays out of at_ until its open comes, so List does not show it before then.
  swaps_.push_back({opens, seats_.size() - 1});
}

void PinningDesk::Opened() {
  ++opens_;
  for (const Step& step : steps_) {
    // Steps run before swaps, so a step due at the same open still finds the old reader at the
    // node.
    if (step.opens == opens_) step.run();
  }
  for (const Swap& swap : swaps_) {
    if (swap.opens != opens_) continue;
    for (std::size_t& seat : at_) {
      // The replaced seat stays in seats_, so Written and Reader can still reach it.
      if (seats_[seat].identity.path == seats_[swap.seat].identity.path) seat = swap.seat;
    }
  }
}

PinningDesk::Seat* PinningDesk::At(const std::string& path) {
  for (std::size_t seat : at_) {
    if (seats_[seat].identity.path == path) return &seats_[seat];
  }
  return nullptr;
}

std::vector<ReaderInterface> PinningDesk::List() {
  std::vector<ReaderInterface> listing;
  for (std::size_t seat : at_) {
    const DeviceIdentity& identity = seats_[seat].identity;
    // Numbers follow the current order of at_, from 1, so a swapped-in reader takes the number of
    // the node it replaced.
    ReaderInterface reader(identity.path, static_cast<std::uint16_t>(listing.size() + 1));
    reader.serial = identity.serial;
    reader.usbBus = identity.usbBus;
    reader.usbDevice = identity.usbDevice;
    listing.push_back(reader);
  }
  return listing;
}

std::unique_ptr<HidTransport> PinningDesk::NewTransport() { return std::make_unique<Transport>(*this); }

int PinningDesk::Written() const {
  for (std::size_t seat = 0; seat < seats_.size(); ++seat) {
    // Seats are checked in the order they were added, so with several written readers the lowest
    // seat wins.
    if (seats_[seat].reader->model().lastReceivedRecord) return static_cast<int>(seat);
  }
  return -1;
}

const std::vector<PinningCase>& PinningCases() {
  static const std::vector<PinningCase> cases = {
      {"two readers with serial numbers", [](PinningDesk& d) { d.Add("/dev/hidraw1", "S1", "5"); d.Add("/dev/hidraw2", "S2", "6"); },
       "/dev/hidraw2", 1},
      {"two readers without serial numbers", [](PinningDesk& d) { d.Add("/dev/hidraw1", "", "5"); d.Add("/dev/hidraw2", "", "6"); },
       "/dev/hidraw2", 1},
      {"a reader swapped between two steps",
       [](PinningDesk& d) {
         d.Add("/dev/hidraw1", "S1", "5");
         d.SwapAt(2, "/dev/hidraw1", "S9", "9");  // after the first step, before the send
       },
       "/dev/hidraw1", -1},
      {"a node number given to another reader without a serial number",
       [](PinningDesk& d) {
         d.Add("/dev/hidraw1", "", "5");
         d.SwapAt(1, "/dev/hidraw1", "", "8");  // between the listing and the first open
       },
       "/dev/hidraw1", -1},
  };
  return cases;
}

}  // namespace cardsetup::testing_support
