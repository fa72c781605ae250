/*
 * Reads at most one byte past the longest accepted text and parses it. At most one trailing line
 * end is dropped first. The length, header, hex digits, zero reserved bytes and check byte are
 * then checked in that order, and the first failure comes back as a message with no record. A
 * record is returned only when every check passes.
 */
#include "settings/settings_file_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "settings/hex_text.h"
#include "settings/settings_file.h"

namespace cardsetup {

namespace {

SettingsFileContents Fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

SettingsFileContents ParseSettingsFile(std::string_view text) {
  // Drops a CR LF only when it makes the text exactly 70 bytes, and an LF only when it makes it
  // 69. A text ending in two LFs stays at 70 bytes and fails the length check.
  if (text.size() == LONGEST_SETTINGS_FILE && text.substr(SETTINGS_FILE_SIZE) == "\r\n") {
    text.remove_suffix(2);
  } else if (text.size() == SETTINGS_FILE_SIZE + 1 && text.back() == '\n') {
    text.remove_suffix(1);
  }
  if (text.size() != SETTINGS_FILE_SIZE) {
    return Fail("the file is " + std::to_string(text.size()) + " bytes long; a settings file is " +
                std::to_string(SETTINGS_FILE_SIZE));
  }
  if (!text.starts_with(SETTINGS_FILE_HEADER)) {
    return Fail("the file does not start with \"CARD SETUP\"");
  }
  const std::string_view digits = text.substr(SETTINGS_FILE_HEADER.size());
  std::array<std::uint8_t, SETTINGS_FILE_BYTES> bytes{};
  if (!ParseHexBytes(digits, bytes)) {
    // Reports the first character that is not a hex digit, counting from 1 over the whole text
    // including the header: a bad first digit is character 11.
    const auto bad = std::find_if(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) < 0; });
    const std::size_t at = SETTINGS_FILE_HEADER.size() + static_cast<std::size_t>(bad - digits.begin());
    return Fail("character " + std::to_string(at + 1) + " is not a hex digit");
  }
  // These are bytes 26 and 27 of the file's 29, which SettingsFileText leaves zero.
  if (bytes[RECORD_SIZE] != 0 || bytes[RECORD_SIZE + 1] != 0) {
    return Fail("the two reserved bytes after the record are not zero");
  }
  std::uint8_t check = 0;
  // The same exclusive-or over the first 28 bytes that the writer computes.
  for (std::size_t i = 0; i < SETTINGS_FILE_BYTES - 1; ++i) check ^= bytes[i];
  if (check != bytes[SETTINGS_FILE_BYTES - 1]) {
    return Fail("the check byte is " + BytesToHex({&bytes[SETTINGS_FILE_BYTES - 1], 1}) + " but the record's bytes give " +
                BytesToHex({&check, 1}));
  }
  SettingsRecord record;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) record[i] = bytes[i];
  return {record, {}};
}

SettingsFileContents ReadSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open \"" + path + "\" for reading");
  // One byte more than the longest accepted text, so that a longer file shows as too long without
  // being read in full.
  std::string text(LONGEST_SETTINGS_FILE + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Only bad() counts as a failure here: a file shorter than the buffer sets eof and fail, which
  // is expected.
  if (in.bad()) return Fail("cannot read \"" + path + "\"");
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A full 71 bytes read means the file holds more than the 70 bytes accepted.
  if (text.size() > LONGEST_SETTINGS_FILE) {
    return Fail("the file is longer than a settings file (" + std::to_string(SETTINGS_FILE_SIZE) + " bytes)");
  }
  return ParseSettingsFile(text);
}

}  // namespace cardsetup
