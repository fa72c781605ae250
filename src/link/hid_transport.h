// The HID operations the reader link needs, behind one interface: the real one goes through
// hidapi, the virtual reader answers in software.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "link/hidraw_sysfs.h"

namespace cardsetup {

// An opened HID interface; NO_DEVICE (-1) means none.
using HidHandle = int;
inline constexpr HidHandle NO_DEVICE = -1;

// What an opened handle reached: its device node and the USB device behind it.
struct DeviceIdentity {
  std::string path;    // e.g. /dev/hidraw3
  std::string serial;  // the USB serial number; empty when the device gives none
  std::string usbBus;  // the USB bus and device number, which stand for the device where it
  std::string usbDevice;  // has no serial number (a device plugged in anew gets a new number)
  // What the USB device calls itself, as sysfs gives it (UTF-8); empty when it gives none.
  std::string manufacturer;
  std::string product;
  // The USB port path the device is plugged into (the device's name in sysfs, e.g. "1-1.4"): it
  // stays the same when the device is plugged in again at the same port; empty when unknown.
  std::string usbPort;
};

// The same node of the same device: by serial number where there is one, else by USB bus and device number.
bool SameDevice(const DeviceIdentity& a, const DeviceIdentity& b);


// What taking a reader for one action came to (reader_lock.h).
struct ReaderClaim {
  enum class Result {
    Taken,        // this program has it until it lets go
    InUse,        // another card-setup program has it
    OtherDevice,  // the node is another device's: `found` says whose; nothing is sent to it
    Unopened,     // the node could not be opened: the first open of the action says so
  } result = Result::Taken;
  HidIdentifiers found;
};

class HidTransport {
 public:
  virtual ~HidTransport() = default;

  // Opens the reader interface at this device node (e.g. "/dev/hidraw3") when it is one: a node of
  // a device with the reader's identifiers that can carry the reader protocol and is not (also) a
  // keyboard, keypad, mouse or consumer control. NO_DEVICE otherwise, leaving nothing open. Which
  // node a reader has is the reader directory's business; a transport only opens what it is given.
  virtual HidHandle OpenHidDevice(const std::string& path) = 0;

  // Report lengths in bytes including the leading report id byte (present even when the device
  // numbers no reports); 0 when they cannot be learnt.
  virtual std::uint16_t GetInputReportLength(HidHandle handle) = 0;
  virtual std::uint16_t GetOutputReportLength(HidHandle handle) = 0;

  // Writes one output report; buffer[0] is the report id. True when the whole report went out
  // within timeoutMs.
  virtual bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length,
                                std::uint32_t timeoutMs) = 0;

  // Reads one input report into buffer; buffer[0] receives the report id (0 for a device that
  // numbers no reports). Bytes the report does not fill keep what they held. True when a report
  // arrived within timeoutMs.
  virtual bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length,
                               std::uint32_t timeoutMs) = 0;

  // Closes the handle; false when it was not open.
  virtual bool CloseHidDevice(HidHandle handle) = 0;

  // What an open handle reached; nothing when the transport cannot tell (a reader in software).
  virtual std::optional<DeviceIdentity> IdentityOf(HidHandle) { return std::nullopt; }

  // Takes the reader at this node for this program alone among card-setup programs, until
  // ReleaseReader or the transport goes; the reader it held before, if another, is let go.
  // Taken at once while it holds this one. A transport with nothing to take grants it.
  virtual ReaderClaim ClaimReader(const std::string& /*path*/) { return {}; }
  virtual void ReleaseReader() {}
};

}  // namespace cardsetup
