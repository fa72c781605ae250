// Putting what came of an action on a reader into words and an exit status.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "link/reader_interfaces.h"
#include "session/action_outcome.h"

namespace cardsetup {

// The lines on `err` for a step that failed: the `failure` ("reading the settings failed"), the
// status in hex and what it means; a reader that answered short, whose node met another device,
// or that another card-setup program had, says so. The reader is named by its path and serial
// number.
void ReportFailure(std::ostream& err, std::string_view failure, const ActionOutcome& outcome, const ReaderInterface& reader);

}  // namespace cardsetup
