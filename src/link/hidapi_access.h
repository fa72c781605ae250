// hidapi keeps process-wide state: its initialisation and the error text of the calls made without
// a device (hid_enumerate, hid_open_path). Every such call holds this lock, so that readers can be
// listed and opened from several threads; calls on one opened device need no lock.
#pragma once

#include <mutex>

namespace cardsetup {

// Initialises hidapi on first use, and holds the lock until the returned guard goes.
std::unique_lock<std::mutex> LockHidapi();

}  // namespace cardsetup
