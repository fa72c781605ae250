// A hidraw node checked before hidapi is handed it, and the USB device behind a node.
#pragma once

#include <optional>
#include <string>

#include "link/hid_transport.h"

struct hid_device_;

namespace cardsetup {

// hid_open_path for a node whose device is still there; nothing otherwise. When a reader is
// pulled out, its node stays a moment longer: it still opens, but every request on it fails, and
// hidapi 0.13.1 then uses a device it has freed (its descriptor-size request is the one that
// fails). So the node is first opened here and asked for its raw information (HIDIOCGRAWINFO),
// which hidraw refuses in the same way; only a node that answers goes to hidapi.
hid_device_* OpenPresentNode(const std::string& devicePath);

// The node and the USB device behind it, from sysfs; nothing when the node has no USB device.
std::optional<DeviceIdentity> ReadDeviceIdentity(const std::string& devicePath);

}  // namespace cardsetup
