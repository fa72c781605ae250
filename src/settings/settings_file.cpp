/*
 * Builds the settings file text from a record: the 26 record bytes, two zero bytes and an
 * exclusive-or check byte, all in hex after the header. It then hands that text to the atomic
 * writer and returns only its result.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>

#include "settings/hex_text.h"

namespace cardsetup {

std::string SettingsFileText(const SettingsRecord& record) {
  std::array<std::uint8_t, SETTINGS_FILE_BYTES> encoded{};  // reserved bytes 26 and 27 stay zero
  std::copy(record.bytes.begin(), record.bytes.end(), encoded.begin());
  std::uint8_t check = 0;
  // XORs bytes 0 to 27; the two zero reserved bytes leave the result unchanged, so it equals the
  // XOR of the record alone.
  for (std::size_t i = 0; i < SETTINGS_FILE_BYTES - 1; ++i) {
    check ^= encoded[i];
  }
  encoded[SETTINGS_FILE_BYTES - 1] = check;
  return std::string(SETTINGS_FILE_HEADER) + BytesToHex(encoded);
}

SaveResult WriteSettingsFile(const SettingsRecord& record, const std::string& path) {
  return WriteFileAtomically(path, SettingsFileText(record)).result;
}

}  // namespace cardsetup
