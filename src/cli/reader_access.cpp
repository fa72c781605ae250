#include "cli/reader_access.h"

#include <cstdlib>
#include <string>

#include "cli/indexed_transport.h"
#include "link/hidapi_transport.h"
#include "link/reader_protocol.h"
#include "link/transport_factory.h"
#include "link/virtual_reader.h"
#include "text/cli_text.h"

namespace cardsetup {
std::unique_ptr<HidTransport> ReaderAccess::TransportFor(const ReaderInterface& reader) {
  return std::make_unique<IndexedTransport>(Transport(), reader.index);
}

std::unique_ptr<ReaderArrivals> ReaderAccess::Arrivals(std::string& error) { return MakeHotplugArrivals(udevControl, error); }

std::unique_ptr<ReaderArrivals> ReaderAccess::PolledArrivals() { return MakePollingArrivals(LinkClock()); }

HidTransport& EnvironmentReaderAccess::Transport() {
  if (!transport_) {
    transport_ = MakeTransportFromEnvironment();
    if (dynamic_cast<VirtualReader*>(transport_.get()) != nullptr) virtual_ = transport_.get();
  }
  return *transport_;
}

std::vector<ReaderInterface> EnvironmentReaderAccess::ListReaders() {
  // The same choice the transport was made by: the virtual reader is the one and only reader.
  if (IsVirtual()) {
    ReaderInterface reader;
    reader.path = std::string("virtual reader (") + READER_VARIABLE + "=" + VIRTUAL_READER_VALUE + ")";  // data: --json shows it
    reader.index = 1;
    reader.openable = true;
    return {reader};
  }
  return ListReaderInterfaces(READER_VID, READER_PID);
}

std::unique_ptr<HidTransport> EnvironmentReaderAccess::TransportFor(const ReaderInterface& reader) {
  if (IsVirtual()) return ReaderAccess::TransportFor(reader);
  // A hidapi transport of its own, bound to the listed node by its path: a reader plugged in or out
  // meanwhile cannot shift which one it opens.
  return std::make_unique<HidapiTransport>(reader.path);
}

std::unique_ptr<ReaderArrivals> EnvironmentReaderAccess::Arrivals(std::string& error) {
  if (IsVirtual()) return std::make_unique<NoArrivals>();  // never plugged in; --include-present still writes it
  return MakeHotplugArrivals(udevControl, error);
}

std::unique_ptr<ReaderArrivals> EnvironmentReaderAccess::PolledArrivals() {
  if (IsVirtual()) return std::make_unique<NoArrivals>();
  return MakePollingArrivals(SystemClock());
}

bool ReaderVariableIsSound(std::string& error) {
  const char* value = std::getenv(READER_VARIABLE);
  if (value == nullptr || std::string_view(value) == VIRTUAL_READER_VALUE) return true;
  error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "environment variable %1 may only be \"%2\" (a reader in software), or unset for real "
                                      "readers; it is \"%3\""),
             {READER_VARIABLE, VIRTUAL_READER_VALUE, value});
  return false;
}

}  // namespace cardsetup
