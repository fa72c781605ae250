// What the commands that take a file of settings (`write`, `show`, `verify`, `watch`) say about it
// beyond what it holds; the file itself is read by settings/settings_source.h.
#pragma once

#include <ostream>
#include <string>

#include "settings/settings_record.h"
#include "settings/settings_source.h"

namespace cardsetup {

// A file that breaks the record rules is taken as the rules correct it; this says on `err` which
// settings they changed, if any.
void ReportCorrections(std::ostream& err, const std::string& path, const SettingsSource& source);

// The settings a "Card setup.txt" cannot carry and their values in `record`, e.g.
// "Key Diversify no, ..., Out Length 32".
std::string KeptSettingsText(const SettingsRecord& record);

}  // namespace cardsetup
