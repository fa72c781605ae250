// A settings record put into words for people (text) and for scripts (JSON). The password is
// shown only as the eight sealed bytes the record carries; nothing here can open them.
#pragma once

#include <ostream>
#include <string>

#include "settings/settings_record.h"

class QJsonDocument;

namespace cardsetup {

// The 26 bytes as 52 capital hex digits.
std::string RecordHex(const SettingsRecord& record);

// The record as one line of hex, then every setting by its label, one per line, and the spare
// bits when any is set.
void PrintRecordText(std::ostream& out, const SettingsRecord& record);

// The record's profile, as `read --save` writes it.
void PrintRecordJson(std::ostream& out, const SettingsRecord& record);

// Any JSON document, indented, ending with a line end.
void PrintJson(std::ostream& out, const QJsonDocument& document);

}  // namespace cardsetup
