// The link's pass-through transport, for a test to change one of its calls.
#pragma once

#include "link/forwarding_transport.h"

namespace cardsetup::testing_support {

using ForwardingTransport = cardsetup::ForwardingTransport;

}  // namespace cardsetup::testing_support
