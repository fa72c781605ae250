#include "cli/reader_access.h"

#include <string>

#include "link/reader_protocol.h"
#include "link/transport_factory.h"
#include "link/virtual_reader.h"

namespace cardsetup {

HidTransport& EnvironmentReaderAccess::Transport() {
  if (!transport_) transport_ = MakeTransportFromEnvironment();
  return *transport_;
}

std::vector<ReaderInterface> EnvironmentReaderAccess::ListReaders() {
  // The same choice the transport was made by: the virtual reader is the one and only reader.
  if (dynamic_cast<VirtualReader*>(&Transport()) != nullptr) {
    return {ReaderInterface{std::string("virtual reader (") + READER_VARIABLE + "=" + VIRTUAL_READER_VALUE + ")", 1}};
  }
  return ListReaderInterfaces(READER_VID, READER_PID);
}

}  // namespace cardsetup
