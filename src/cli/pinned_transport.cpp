/*
 * Opens the reader through IndexedTransport, then asks the inner transport which device the handle
 * reached and compares it with the identity pinned by the first open that could tell; a different
 * device has its handle closed, is reported on err_ and comes back as NO_DEVICE.
 */
#include "cli/pinned_transport.h"

#include <string>

#include "cli/cli_help.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

std::string Described(const DeviceIdentity& identity) {
  if (!identity.serial.empty()) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 with serial number %2"), {identity.path, identity.serial});
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 at USB bus %2, device %3"), {identity.path, identity.usbBus, identity.usbDevice});
}

}  // namespace

HidHandle PinnedTransport::OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) {
  const HidHandle handle = IndexedTransport::OpenHidDevice(vendorId, productId, index);
  if (handle == NO_DEVICE) return handle;
  const std::optional<DeviceIdentity> reached = inner_.IdentityOf(handle);
  // A transport that cannot name what it reached passes the handle unchecked and pins nothing.
  if (!reached) return handle;
  if (!pinned_) pinned_ = reached;
  if (SameDevice(*pinned_, *reached)) return handle;
  inner_.CloseHidDevice(handle);
  err_ << CLI_NAME << ": "
       << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reader %1 changed between two steps: it was %2, and is now %3; taken as no reader"),
             {std::to_string(index_), Described(*pinned_), Described(*reached)})
       << '\n';
  return NO_DEVICE;
}

}  // namespace cardsetup
