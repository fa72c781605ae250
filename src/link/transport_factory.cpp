#include "link/transport_factory.h"

#include <cstdlib>
#include <string_view>

#include "link/clock.h"
#include "link/hidapi_transport.h"
#include "link/virtual_reader.h"
#include "settings/seal_keys.h"

namespace cardsetup {

std::unique_ptr<HidTransport> MakeTransportFromEnvironment() {
  const char* choice = std::getenv(READER_VARIABLE);
  if (choice != nullptr && std::string_view(choice) == VIRTUAL_READER_VALUE) {
    // A malformed key in the environment is reported by the program at start; the virtual reader
    // then still needs some record, and takes the build's keys.
    const SealKeys keys = LoadSealKeys().keys.value_or(BuildTimeSealKeys());
    return std::make_unique<VirtualReader>(SystemClock(), VirtualReader::SealedFactoryRecord(keys));
  }
  return std::make_unique<HidapiTransport>();
}

}  // namespace cardsetup
