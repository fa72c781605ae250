// A hidraw node checked on an open file of it before hidapi is handed its path, and the USB device
// behind a node.
#pragma once

#include <optional>
#include <string>

#include "link/hid_transport.h"

struct hid_device_;

namespace cardsetup {

// The vendor and product the driver gives for an open file of a hidraw node (HIDIOCGRAWINFO);
// nothing when it is not a hidraw node, or its device is gone.
std::optional<HidIdentifiers> NodeIdentifiers(int fd);

// hid_open_path for a node whose device is still there (and is `required`, where given); nothing
// otherwise. When a reader is pulled out, its node stays a moment longer: it still opens, but
// every request on it fails, and hidapi 0.13.1 then uses a device it has freed (its
// descriptor-size request is the one that fails). So the node is first opened here and asked for
// its raw information, which hidraw refuses in the same way; only a node that answers, as the
// device required, goes to hidapi. hidapi opens the node by its path again: what it opened is kept
// only when the path still leads to the very file checked here.
hid_device_* OpenPresentNode(const std::string& devicePath, std::optional<HidIdentifiers> required = std::nullopt);

// The node and the USB device behind it, from sysfs; nothing when the node has no USB device.
std::optional<DeviceIdentity> ReadDeviceIdentity(const std::string& devicePath);

}  // namespace cardsetup
