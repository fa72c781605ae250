// Putting a reader command's status into words.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "link/reader_link.h"
#include "settings/settings_record.h"

namespace cardsetup {

// One line on `err`: the `failure` ("reading the settings failed"), the status in hex, what it
// means and, for a missing reader, what to check. `readerIndex` is the --index in force.
void ReportFailure(std::ostream& err, std::string_view failure, std::uint8_t status, std::uint16_t readerIndex);

}  // namespace cardsetup
