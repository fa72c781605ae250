#include "settings/settings_file_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "settings/settings_file.h"

namespace cardsetup {

namespace {

constexpr std::string_view kHeader = "CARD SETUP";
constexpr std::size_t kEncodedBytes = 29;  // record, two reserved bytes, check byte

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

SettingsFileContents Fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

SettingsFileContents ParseSettingsFile(std::string_view text) {
  if (text.size() == SETTINGS_FILE_SIZE + 2 && text.substr(SETTINGS_FILE_SIZE) == "\r\n") {
    text.remove_suffix(2);
  } else if (text.size() == SETTINGS_FILE_SIZE + 1 && text.back() == '\n') {
    text.remove_suffix(1);
  }
  if (text.size() != SETTINGS_FILE_SIZE) {
    return Fail("the file is " + std::to_string(text.size()) + " bytes long; a settings file is " +
                std::to_string(SETTINGS_FILE_SIZE));
  }
  if (text.substr(0, kHeader.size()) != kHeader) {
    return Fail("the file does not start with \"CARD SETUP\"");
  }
  std::array<std::uint8_t, kEncodedBytes> bytes{};
  for (std::size_t i = 0; i < kEncodedBytes; ++i) {
    const std::size_t at = kHeader.size() + 2 * i;
    const int hi = HexValue(text[at]);
    const int lo = HexValue(text[at + 1]);
    if (hi < 0 || lo < 0) {
      return Fail("character " + std::to_string((hi < 0 ? at : at + 1) + 1) + " is not a hex digit");
    }
    bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  if (bytes[26] != 0 || bytes[27] != 0) {
    return Fail("the two reserved bytes after the record are not zero");
  }
  std::uint8_t check = 0;
  for (std::size_t i = 0; i < kEncodedBytes - 1; ++i) check ^= bytes[i];
  if (check != bytes[kEncodedBytes - 1]) {
    char why[96];
    std::snprintf(why, sizeof why, "the check byte is %02X but the record's bytes give %02X",
                  bytes[kEncodedBytes - 1], check);
    return Fail(why);
  }
  SettingsRecord record;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) record[i] = bytes[i];
  return {record, {}};
}

SettingsFileContents ReadSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open \"" + path + "\" for reading");
  std::string text(SETTINGS_FILE_SIZE + 3, '\0');  // one more than the longest accepted form
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return Fail("cannot read \"" + path + "\"");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > SETTINGS_FILE_SIZE + 2) {
    return Fail("the file is longer than a settings file (" + std::to_string(SETTINGS_FILE_SIZE) + " bytes)");
  }
  return ParseSettingsFile(text);
}

}  // namespace cardsetup
