// The reader interfaces attached through hidapi, counted the way HidapiTransport::OpenHidDevice
// counts them, so that an index shown to the user opens the interface it was shown next to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct hid_device_;

namespace cardsetup {

// What a walk over the interfaces does with the one it was handed.
enum class WalkStep { Close, Keep };

// Walks the attached HID interfaces with the given identifiers in hidapi enumeration order.
// Keyboard and mouse interfaces are left out, an interface that hidapi lists once per top-level
// collection is taken once, and one that cannot be opened does not count: `unopened` hears of it
// (perhaps more than once). `opened` receives each counted interface, opened, in counting order;
// Keep stops the walk and leaves the device open for the caller, Close has it closed.
void WalkReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId,
                          const std::function<WalkStep(const std::string& path, hid_device_* device)>& opened,
                          const std::function<void(const std::string& path)>& unopened = {});

struct ReaderInterface {
  std::string path;
  std::uint16_t index = 0;  // from 1, as OpenHidDevice takes it; 0: it cannot be opened, so it has none
  std::string manufacturer;
  std::string product;
  std::string serial;
  bool openable = false;
};

// Every interface the walk meets: the counted ones with their index, then those that could not be
// opened (each once, without an index).
std::vector<ReaderInterface> ListReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace cardsetup
