// The transport the program talks to the reader through, chosen at start.
#pragma once

#include <memory>

#include "link/hid_transport.h"

namespace cardsetup {

inline constexpr const char* READER_VARIABLE = "CARD_SETUP_READER";
inline constexpr const char* VIRTUAL_READER_VALUE = "virtual";

// With CARD_SETUP_READER=virtual, a virtual reader on the real clock that starts from the factory
// record sealed with the program's sealing keys; otherwise the real readers through hidapi.
std::unique_ptr<HidTransport> MakeTransportFromEnvironment();

}  // namespace cardsetup
