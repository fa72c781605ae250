#include "link/reader_pin.h"

namespace cardsetup {

ReaderPin::ReaderPin(const ReaderInterface& listed) : expected_(listed.identity()) {}

bool ReaderPin::Holds(const DeviceIdentity& reached) const {
  if (reached.path != expected_.path || reached.serial != expected_.serial) return false;
  if (!reached.serial.empty()) return true;
  // No serial number: the device stands by its USB bus and device number, where they are known.
  const bool numbersKnown = !expected_.usbBus.empty() || !expected_.usbDevice.empty();
  return !numbersKnown || (reached.usbBus == expected_.usbBus && reached.usbDevice == expected_.usbDevice);
}

HidHandle ReaderPin::Open(HidTransport& transport) {
  const HidHandle handle = transport.OpenHidDevice(expected_.path);
  if (handle == NO_DEVICE) return handle;
  const std::optional<DeviceIdentity> reached = transport.IdentityOf(handle);
  if (!reached) return handle;
  if (!reached_ && expected_.serial.empty() && expected_.usbBus.empty() && expected_.usbDevice.empty() &&
      !expected_.path.empty() && reached->path == expected_.path) {
    // Pinned by path alone: the device first reached is the one held.
    expected_ = *reached;
  }
  if (!Holds(*reached)) {
    transport.CloseHidDevice(handle);
    change_ = PinChange{expected_, *reached};
    return NO_DEVICE;
  }
  if (!reached_) {
    // What the listing could not tell is taken from the device now.
    expected_ = *reached;
    reached_ = true;
  }
  return handle;
}

}  // namespace cardsetup
