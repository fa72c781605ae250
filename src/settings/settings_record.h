// The reader's 26-byte settings record: layout, flag bits and factory defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cardsetup {

inline constexpr std::size_t RECORD_SIZE = 26;

// Byte offsets inside the record.
namespace offset {
inline constexpr std::size_t FLAGS_A = 0;
inline constexpr std::size_t FLAGS_B = 1;
inline constexpr std::size_t RFID_START_SENTINEL = 2;
inline constexpr std::size_t RFID_END_SENTINEL = 3;
inline constexpr std::size_t RFID_CR = 4;
inline constexpr std::size_t PASSWORD = 5;        // sealed password bytes 0-5 live at 5..10
inline constexpr std::size_t START_BLOCK = 11;
inline constexpr std::size_t BLOCK_COUNT = 12;
inline constexpr std::size_t TRACK_ENABLES = 13;
inline constexpr std::size_t TRACK1_START = 14;
inline constexpr std::size_t TRACK2_START = 15;
inline constexpr std::size_t TRACK3_START = 16;
inline constexpr std::size_t TRACK1_END = 17;
inline constexpr std::size_t TRACK2_END = 18;
inline constexpr std::size_t TRACK3_END = 19;
inline constexpr std::size_t CR_FLAGS = 20;
inline constexpr std::size_t CHAR_DELAY = 21;
inline constexpr std::size_t PASSWORD_TAIL = 22;  // sealed password bytes 6-7 live at 22..23
inline constexpr std::size_t OUTPUT_LENGTH = 24;
inline constexpr std::size_t RESERVED = 25;
}  // namespace offset

inline constexpr std::size_t PASSWORD_SIZE = 6;       // plain password bytes at offset::PASSWORD
inline constexpr std::size_t PASSWORD_TAIL_SIZE = 2;  // extra sealed bytes at offset::PASSWORD_TAIL

// FlagsA (byte 0): mode flags.
namespace flags_a {
inline constexpr std::uint8_t MAG_AUTO_READ = 0x01;
inline constexpr std::uint8_t RFID_AUTO_READ = 0x02;
inline constexpr std::uint8_t SOUND_ON = 0x04;
inline constexpr std::uint8_t KEY_DIVERSIFY = 0x08;
inline constexpr std::uint8_t ENCRYPTED = 0x80;
}  // namespace flags_a

// FlagsB (byte 1): output flags.
namespace flags_b {
inline constexpr std::uint8_t UID_AUTO_READ = 0x01;
inline constexpr std::uint8_t MEMORY_AUTO_READ = 0x02;
inline constexpr std::uint8_t RFID_START_SENTINEL = 0x04;
inline constexpr std::uint8_t RFID_END_SENTINEL = 0x08;
inline constexpr std::uint8_t RFID_CR = 0x10;
inline constexpr std::uint8_t DEC_OUTPUT = 0x20;
inline constexpr std::uint8_t OUTPUT_CHAR = 0x40;
inline constexpr std::uint8_t REVERSE_OUTPUT = 0x80;
}  // namespace flags_b

// Track enables (byte 13).
namespace track_enables {
inline constexpr std::uint8_t TRACK1 = 0x01;
inline constexpr std::uint8_t TRACK2 = 0x02;
inline constexpr std::uint8_t TRACK3 = 0x04;
}  // namespace track_enables

// CrFlags (byte 20): carriage-return flags.
namespace cr_flags {
inline constexpr std::uint8_t END_OF_PACKAGE = 0x01;
inline constexpr std::uint8_t END_OF_TRACK1 = 0x02;
inline constexpr std::uint8_t END_OF_TRACK2 = 0x04;
inline constexpr std::uint8_t END_OF_TRACK3 = 0x08;
}  // namespace cr_flags

// The MIFARE Classic delivery-state (transport) key, as published for the cards.
inline constexpr std::array<std::uint8_t, PASSWORD_SIZE> TRANSPORT_KEY{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A fixed 26-byte value. A default-constructed record is all zero.
struct SettingsRecord {
  std::array<std::uint8_t, RECORD_SIZE> bytes{};

  std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
  std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
  std::uint8_t* data() { return bytes.data(); }
  const std::uint8_t* data() const { return bytes.data(); }
  static constexpr std::size_t size() { return RECORD_SIZE; }

  bool has(std::size_t at, std::uint8_t mask) const { return (bytes[at] & mask) != 0; }
  void set(std::size_t at, std::uint8_t mask) { bytes[at] |= mask; }

  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// The factory-default record; its password bytes are still plain and must be sealed before sending.
SettingsRecord MakeFactoryDefaults();

}  // namespace cardsetup
