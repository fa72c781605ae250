#include "settings/settings_file.h"

#include <algorithm>
#include <array>

namespace cardsetup {
namespace {

constexpr char HEADER[] = "CARD SETUP";
constexpr std::size_t HEADER_SIZE = sizeof(HEADER) - 1;
constexpr std::size_t ENCODED_SIZE = RECORD_SIZE + 3;  // record, two reserved zero bytes, check byte
static_assert(HEADER_SIZE + 2 * ENCODED_SIZE == SETTINGS_FILE_SIZE);

}  // namespace

std::size_t BytesToHex(const std::uint8_t* bytes, std::size_t count, char* text) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = DIGITS[bytes[i] >> 4];
    text[2 * i + 1] = DIGITS[bytes[i] & 0x0F];
  }
  text[2 * count] = '\0';
  return count;
}

std::string SettingsFileText(const SettingsRecord& record) {
  std::array<std::uint8_t, ENCODED_SIZE> encoded{};  // reserved bytes 26 and 27 stay zero
  std::copy(record.bytes.begin(), record.bytes.end(), encoded.begin());
  std::uint8_t check = 0;
  for (std::size_t i = 0; i < ENCODED_SIZE - 1; ++i) {
    check ^= encoded[i];
  }
  encoded[ENCODED_SIZE - 1] = check;

  std::array<char, 2 * ENCODED_SIZE + 1> hex{};
  BytesToHex(encoded.data(), encoded.size(), hex.data());
  return std::string(HEADER) + std::string(hex.data(), 2 * ENCODED_SIZE);
}

SaveResult WriteSettingsFile(const SettingsRecord& record, const std::string& path) {
  return WriteFileAtomically(path, SettingsFileText(record)).result;
}

}  // namespace cardsetup
