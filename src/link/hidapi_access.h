// hidapi keeps process-wide state: its initialisation and the error text of the calls made without
// a device (hid_enumerate, hid_open_path). Every such call holds this lock, so that readers can be
// listed and opened from several threads; calls on one opened device need no lock.
#pragma once

#include <cstddef>
#include <mutex>

struct hid_device_;

namespace cardsetup {

// Initialises hidapi on first use, and holds the lock until the returned guard goes.
std::unique_lock<std::mutex> LockHidapi();

// How a report goes to an opened device: hid_write, unless a test has put another call in its
// place (to make a write fail as the kernel can make it fail). nullptr puts hid_write back.
using HidWriteCall = int (*)(hid_device_* device, const unsigned char* data, std::size_t length);
HidWriteCall HidWriteInUse();
void UseHidWrite(HidWriteCall write);

}  // namespace cardsetup
