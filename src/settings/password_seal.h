// Sealing of the reading password inside a settings record.
#pragma once

#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

// Encrypts record bytes 5-10 followed by the filler under the device key; the eight sealed bytes go
// back to bytes 5-10, 22 and 23. Bytes 11 and 12 are not touched.
void SealPassword(SettingsRecord& record, const SealKeys& keys);

}  // namespace cardsetup
