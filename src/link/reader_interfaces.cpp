#include "link/reader_interfaces.h"

#include <hidapi.h>

#include <algorithm>
#include <set>

namespace cardsetup {
namespace {

constexpr unsigned short USAGE_PAGE_GENERIC_DESKTOP = 0x01;
constexpr unsigned short USAGE_MOUSE = 0x02;
constexpr unsigned short USAGE_KEYBOARD = 0x06;

// Keyboards and mice are the system's own input devices: never a configuration interface.
bool IsKeyboardOrMouse(const hid_device_info& info) {
  return info.usage_page == USAGE_PAGE_GENERIC_DESKTOP && (info.usage == USAGE_KEYBOARD || info.usage == USAGE_MOUSE);
}

}  // namespace

void WalkReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId,
                          const std::function<WalkStep(const std::string& path, hid_device_* device)>& opened,
                          const std::function<void(const std::string& path)>& unopened) {
  hid_device_info* list = hid_enumerate(vendorId, productId);
  std::set<std::string> counted;  // hidapi lists an interface once per top-level collection
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    if (info->vendor_id != vendorId || info->product_id != productId || info->path == nullptr) continue;
    if (IsKeyboardOrMouse(*info) || counted.count(info->path) != 0) continue;
    hid_device* device = hid_open_path(info->path);
    if (device == nullptr) {  // an interface that cannot be opened does not count
      if (unopened) unopened(info->path);
      continue;
    }
    counted.insert(info->path);
    if (opened(info->path, device) == WalkStep::Keep) break;
    hid_close(device);
  }
  hid_free_enumeration(list);
}

std::vector<ReaderInterface> ListReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<ReaderInterface> found;
  std::vector<std::string> refused;
  WalkReaderInterfaces(
      vendorId, productId,
      [&](const std::string& path, hid_device_*) {
        ReaderInterface reader;
        reader.path = path;
        reader.index = static_cast<std::uint16_t>(found.size() + 1);
        reader.openable = reader.index != 0;
        found.push_back(reader);
        return WalkStep::Close;
      },
      [&](const std::string& path) {
        if (std::find(refused.begin(), refused.end(), path) == refused.end()) refused.push_back(path);
      });
  for (const std::string& path : refused) {
    const bool countedLater = std::any_of(found.begin(), found.end(), [&](const ReaderInterface& r) { return r.path == path; });
    if (!countedLater) {
      ReaderInterface reader;
      reader.path = path;
      found.push_back(reader);
    }
  }
  return found;
}

}  // namespace cardsetup
