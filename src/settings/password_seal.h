// Sealing of the reading password inside a settings record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

// Encrypts record bytes 5-10 followed by the filler under the device key; the eight sealed bytes go
// back to bytes 5-10, 22 and 23. Bytes 11 and 12 are not touched.
void SealPassword(SettingsRecord& record, const SealKeys& keys);

// The six plain password bytes of a sealed record, or nothing when its sealed bytes do not open
// under these keys (the filler that comes out is not ours: another key sealed them). The caller
// wipes what it gets once it is done with it (secret_wipe.h).
std::optional<std::array<std::uint8_t, PASSWORD_SIZE>> OpenSealedPassword(const SettingsRecord& record,
                                                                           const SealKeys& keys);

// The factory-default record with its password sealed under `keys`: what a new reader holds, and
// what "Set Default" sends.
SettingsRecord SealedFactoryDefaults(const SealKeys& keys);

// The record reads card memory, as the record rules leave it (with both RFID modes the reader reads
// UIDs only): its password is in use.
bool ReadsCardMemory(const SettingsRecord& record);

// The record's sealed password bytes open under `keys`: they were sealed under them (whether or
// not the record reads card memory).
bool PasswordSealedUnder(const SettingsRecord& record, const SealKeys& keys);

// The record reads card memory and its password does not open under
// `keys`: another key sealed it, so it can be neither shown nor sealed anew here.
bool PasswordSealedUnderOtherKey(const SettingsRecord& record, const SealKeys& keys);

// The password `sent` carries was sealed under `keys`, and it is not the one `held` (the reader's
// record it was built on, when that was read) carries already: a password sealed here goes out,
// not the reader's own sent back unchanged.
bool SendsPasswordSealedUnder(const SettingsRecord& sent, const SettingsRecord* held, const SealKeys& keys);

// Sending `sent` to a reader that held `held` puts a password sealed under `keys` in the place of
// one in use that another key sealed.
bool ReplacesPasswordSealedUnderOtherKey(const SettingsRecord& held, const SettingsRecord& sent, const SealKeys& keys);

// Copies the eight sealed password bytes (5-10, 22, 23) from one record to another.
void CopySealedPassword(const SettingsRecord& from, SettingsRecord& to);

}  // namespace cardsetup
