#include "pinning_desk.h"

#include <map>

namespace cardsetup::testing_support {

class PinningDesk::Transport : public HidTransport {
 public:
  explicit Transport(PinningDesk& desk) : desk_(desk) {}
  HidHandle OpenHidDevice(const std::string& path) override {
    desk_.Opened();
    Seat* seat = desk_.At(path);
    if (seat == nullptr) return NO_DEVICE;
    const HidHandle inner = seat->reader->OpenHidDevice(path);
    if (inner == NO_DEVICE) return NO_DEVICE;
    open_[next_] = {seat, inner};
    return next_++;
  }
  std::uint16_t GetInputReportLength(HidHandle h) override { return Has(h) ? Reader(h).GetInputReportLength(Inner(h)) : 0; }
  std::uint16_t GetOutputReportLength(HidHandle h) override { return Has(h) ? Reader(h).GetOutputReportLength(Inner(h)) : 0; }
  bool WriteReportTimed(HidHandle h, const std::uint8_t* b, std::size_t n, std::uint32_t t) override {
    return Has(h) && Reader(h).WriteReportTimed(Inner(h), b, n, t);
  }
  bool ReadReportTimed(HidHandle h, std::uint8_t* b, std::size_t n, std::uint32_t t) override {
    return Has(h) && Reader(h).ReadReportTimed(Inner(h), b, n, t);
  }
  bool CloseHidDevice(HidHandle h) override {
    if (!Has(h)) return false;
    Reader(h).CloseHidDevice(Inner(h));
    open_.erase(h);
    return true;
  }
  std::optional<DeviceIdentity> IdentityOf(HidHandle h) override {
    return Has(h) ? std::optional(open_.at(h).seat->identity) : std::nullopt;
  }

 private:
  struct Open {
    Seat* seat;
    HidHandle inner;
  };
  bool Has(HidHandle h) const { return open_.count(h) != 0; }
  VirtualReader& Reader(HidHandle h) { return *open_.at(h).seat->reader; }
  HidHandle Inner(HidHandle h) const { return open_.at(h).inner; }

  PinningDesk& desk_;
  std::map<HidHandle, Open> open_;
  HidHandle next_ = 1;
};

void PinningDesk::Add(const std::string& path, const std::string& serial, const std::string& usbDevice) {
  seats_.push_back({DeviceIdentity{path, serial, "1", usbDevice}, std::make_unique<VirtualReader>(clock)});
  at_.push_back(seats_.size() - 1);
}

void PinningDesk::SwapAt(int opens, const std::string& path, const std::string& serial, const std::string& usbDevice) {
  seats_.push_back({DeviceIdentity{path, serial, "1", usbDevice}, std::make_unique<VirtualReader>(clock)});
  swaps_.push_back({opens, seats_.size() - 1});
}

void PinningDesk::Opened() {
  ++opens_;
  for (const Swap& swap : swaps_) {
    if (swap.opens != opens_) continue;
    for (std::size_t& seat : at_) {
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
