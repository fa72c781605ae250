/*
 * Builds the reader directories and the helpers that search a listing. The real directory lists
 * and opens readers through hidapi by the reader's vendor and product identifiers, while the
 * single-reader directory hands out forwarding transports to one reader in software and reports no
 * arrivals. MakeReaderDirectoryFromEnvironment picks between them from CARD_SETUP_READER. The base
 * class's arrivals come from the udev monitor, at the directory's udevControl, or from polling on
 * the directory's own link clock.
 */
#include "link/reader_directory.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "link/forwarding_transport.h"
#include "link/hidapi_transport.h"
#include "link/reader_protocol.h"
#include "link/virtual_reader.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup {
namespace {

// The virtual reader the environment asks for, owned by its directory.
class VirtualReaderDirectory : public SingleReaderDirectory {
 public:
  // The base is built from *reader before reader_ takes the pointer, because base classes are
  // initialised before members. The moved pointer still names the same object, so the base's
  // reference stays valid for as long as reader_ owns it.
  explicit VirtualReaderDirectory(std::unique_ptr<VirtualReader> reader)
      : SingleReaderDirectory(*reader, SystemClock(), VirtualReaderPath()), reader_(std::move(reader)) {}

 private:
  std::unique_ptr<VirtualReader> reader_;
};

// Copies, in listing order, every entry for which matches(entry, wanted) holds. The predicate is a
// plain function pointer, so callers can pass only lambdas that capture nothing, and the
// searched-for value travels as `wanted`.
std::vector<ReaderInterface> Matching(const std::vector<ReaderInterface>& listing, bool (*matches)(const ReaderInterface&, const std::string&),
                                      const std::string& wanted) {
  std::vector<ReaderInterface> found;
  std::copy_if(listing.begin(), listing.end(), std::back_inserter(found), [&](const ReaderInterface& r) { return matches(r, wanted); });
  return found;
}

}  // namespace

// Uses the udevControl field rather than the constant, so a test can point the daemon check at
// another path.
std::unique_ptr<ReaderArrivals> ReaderDirectory::Arrivals(ArrivalsProblem& problem) { return MakeHotplugArrivals(udevControl, problem); }

// Polling runs on LinkClock(), so a directory with a different clock also paces its polling on it.
std::unique_ptr<ReaderArrivals> ReaderDirectory::PolledArrivals() { return MakePollingArrivals(LinkClock()); }

std::vector<ReaderInterface> HidapiReaderDirectory::List() { return ListReaderInterfaces(READER_VID, READER_PID); }

std::unique_ptr<HidTransport> HidapiReaderDirectory::NewTransport() { return std::make_unique<HidapiTransport>(); }

std::vector<ReaderInterface> SingleReaderDirectory::List() { return {ReaderInterface(path_, 1)}; }

// Borrowed: every transport handed out reaches the one reader.
std::unique_ptr<HidTransport> SingleReaderDirectory::NewTransport() { return std::make_unique<ForwardingTransport>(reader_); }

// `problem` is left untouched: the caller gets no problem, and an arrivals object whose waits end
// only by timeout or Wake.
std::unique_ptr<ReaderArrivals> SingleReaderDirectory::Arrivals(ArrivalsProblem&) { return std::make_unique<NoArrivals>(); }

std::unique_ptr<ReaderArrivals> SingleReaderDirectory::PolledArrivals() { return std::make_unique<NoArrivals>(); }

std::string VirtualReaderPath() { return std::string("virtual reader (") + READER_VARIABLE + "=" + VIRTUAL_READER_VALUE + ")"; }

std::unique_ptr<ReaderDirectory> MakeReaderDirectoryFromEnvironment() {
  // Only the exact value "virtual" selects the virtual reader. Any other value falls through to
  // the real readers, and UnsoundReaderVariable reports it.
  const char* choice = std::getenv(READER_VARIABLE);
  if (choice != nullptr && std::string_view(choice) == VIRTUAL_READER_VALUE) {
    // A malformed key in the environment is reported by the program at start; the virtual reader
    // then still needs some record, and takes the build's keys.
    const SealKeys keys = LoadSealKeys().keys.value_or(BuildTimeSealKeys());
    return std::make_unique<VirtualReaderDirectory>(std::make_unique<VirtualReader>(SystemClock(), SealedFactoryDefaults(keys)));
  }
  return std::make_unique<HidapiReaderDirectory>();
}

std::optional<std::string> UnsoundReaderVariable() {
  const char* value = std::getenv(READER_VARIABLE);
  if (value == nullptr || std::string_view(value) == VIRTUAL_READER_VALUE) return std::nullopt;
  return std::string(value);
}

std::optional<ReaderInterface> ReaderAtIndex(const std::vector<ReaderInterface>& listing, std::uint16_t index) {
  for (const ReaderInterface& reader : listing) {
    // Index 0 never matches, even though unopenable entries carry 0. In a listing of openable
    // readers 1 and 2 plus one refused reader, index 0 and index 3 both give nothing.
    if (reader.openable && index != 0 && reader.index == index) return reader;
  }
  return std::nullopt;
}

std::vector<ReaderInterface> ReadersAtPath(const std::vector<ReaderInterface>& listing, const std::string& path) {
  return Matching(listing, [](const ReaderInterface& r, const std::string& p) { return r.path == p; }, path);
}

std::vector<ReaderInterface> ReadersWithSerial(const std::vector<ReaderInterface>& listing, const std::string& serial) {
  // Without this check, readers that report no serial number would all match an empty search.
  if (serial.empty()) return {};
  return Matching(listing, [](const ReaderInterface& r, const std::string& s) { return r.serial == s; }, serial);
}

bool SameReader(const ReaderInterface& a, const ReaderInterface& b) { return SameDevice(a.identity(), b.identity()); }

}  // namespace cardsetup
