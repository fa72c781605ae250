/*
 * Turns a failed action on a reader into lines on the error stream, each starting with the program
 * name. ReportFailure checks the special outcomes in a fixed order: a reader held by another
 * program, then a node that belongs to another device, then a short answer. Each of these ends the
 * report on its own. Otherwise a status line follows, explained by a switch over the known
 * statuses. A changed reader only adds a line of its own ahead of the short-answer or status line.
 * The helpers in the anonymous namespace name readers and devices for these messages.
 */
#include "cli/reader_outcome.h"

#include <cstdio>
#include <string>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "link/reader_protocol.h"
#include "settings/hex_text.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {
namespace {

// With a serial number the device is named by path and serial; without one, its USB bus and device
// numbers are given instead.
std::string Described(const DeviceIdentity& identity) {
  if (!identity.serial.empty()) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 with serial number %2"), {PrintableText(identity.path), PrintableText(identity.serial)});
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 at USB bus %2, device %3"), {PrintableText(identity.path), identity.usbBus, identity.usbDevice});
}

// A USB vendor or product identifier as lsusb writes it: "0801".
std::string HexId(std::uint16_t id) {
  // Eight bytes are enough: a 16-bit value never takes more than four hex digits, plus the
  // terminator. For example, 0x801 gives "0801".
  char text[8];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(id));
  return text;
}

// The path alone when the reader has no serial number, otherwise the path with the serial in
// parentheses.
std::string Named(const ReaderInterface& reader) {
  return reader.serial.empty() ? PrintableText(reader.path)
                              : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (serial %2)"), {PrintableText(reader.path), PrintableText(reader.serial)});
}

}  // namespace

void ReportFailure(std::ostream& err, std::string_view failure, const ActionOutcome& outcome, const ReaderInterface& reader) {
  // Checked first and returns at once, so this message never carries a status byte or a pin-change
  // line.
  if (outcome.readerInUse()) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: reader %2 is in use by another card-setup program; --wait SECONDS waits for it"),
              {std::string(failure), Named(reader)})
        << '\n';
    return;
  }
  // Names both the vendor:product pair found at the node and the pair a reader has, then returns
  // without a status line.
  if (outcome.otherDevice) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: %2 belongs to device %3:%4, not to a reader (%5:%6); nothing was sent to it"),
              {std::string(failure), PrintableText(reader.path), HexId(outcome.otherDevice->vendorId), HexId(outcome.otherDevice->productId),
               HexId(READER_VID), HexId(READER_PID)})
        << '\n';
    return;
  }
  // No return here: the pin-change line is followed by the short-answer or status line of the same
  // failure.
  if (outcome.pinChange) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the reader changed between two steps: it was %1, and is now %2; taken as no reader"),
              {Described(outcome.pinChange->was), Described(outcome.pinChange->now)})
        << '\n';
  }
  // Reports the count of bytes received against RECORD_SIZE instead of a status byte, then
  // returns.
  if (outcome.shortAnswer()) {
    err << CLI_NAME << ": "
        << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: the reader sent %2 bytes of its %3-byte settings record; try again"),
              {std::string(failure), std::to_string(outcome.received), std::to_string(RECORD_SIZE)})
        << '\n';
    return;
  }
  // Written without a newline; the switch appends what the status means, and the final '\n' ends
  // the line.
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (status %2): "), {std::string(failure), ByteCode(outcome.status)});
  switch (outcome.status) {
    case STATUS_OPEN_FAILED:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader at %1 could be opened: is it plugged in, and may this user open it? "
                                                "(see 'man card-setup-cli')"),
                {Named(reader)});
      break;
    case STATUS_LINK_FAILED:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "link failure: the reader did not answer, or not soundly; unplug it and plug it "
                                                "in again, and make sure no other program is using it"));
      break;
    // Any status other than the two link-level ones is taken as the reader's own refusal.
    default:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the reader refused the command with its own status"));
      break;
  }
  err << '\n';
}

}  // namespace cardsetup
