// A settings record put into words for people (text) and for scripts (JSON). The password is
// shown only as the eight sealed bytes the record carries; nothing here can open them.
#pragma once

#include <ostream>

#include "settings/settings_record.h"

class QJsonDocument;

namespace cardsetup {

// The record as one line of hex, then every field and flag by name, one per line.
void PrintRecordText(std::ostream& out, const SettingsRecord& record);

// The same as one JSON object: "hex", then one member per field and flag (see RecordJson).
void PrintRecordJson(std::ostream& out, const SettingsRecord& record);

// Any JSON document, indented, ending with a line end.
void PrintJson(std::ostream& out, const QJsonDocument& document);

}  // namespace cardsetup
