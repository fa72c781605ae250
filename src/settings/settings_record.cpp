/*
 * Builds the factory-default record by starting from an all-zero SettingsRecord and setting only
 * the bytes that differ from zero. Every byte it does not name stays zero, including the reserved
 * byte and the two password-tail bytes.
 */
#include "settings/settings_record.h"

#include <algorithm>

namespace cardsetup {

SettingsRecord MakeFactoryDefaults() {
  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::MAG_AUTO_READ | flags_a::RFID_AUTO_READ | flags_a::SOUND_ON;
  r[offset::FLAGS_B] = flags_b::UID_AUTO_READ | flags_b::RFID_CR;
  r[offset::START_BLOCK] = 0;
  r[offset::BLOCK_COUNT] = 0;
  r[offset::TRACK_ENABLES] = track_enables::TRACK1 | track_enables::TRACK2 | track_enables::TRACK3;
  r[offset::TRACK1_START] = '%';
  r[offset::TRACK2_START] = ';';
  r[offset::TRACK3_START] = ';';
  r[offset::TRACK1_END] = '?';
  r[offset::TRACK2_END] = '?';
  r[offset::TRACK3_END] = '?';
  r[offset::CHAR_DELAY] = 3;
  r[offset::CR_FLAGS] = cr_flags::END_OF_PACKAGE;
  r[offset::RFID_CR] = 1;
  // The transport key fills exactly PASSWORD_SIZE bytes, offsets 5 through 10. PASSWORD_TAIL at
  // 22..23 is left zero here.
  std::copy(TRANSPORT_KEY.begin(), TRANSPORT_KEY.end(), r.bytes.begin() + offset::PASSWORD);
  r[offset::OUTPUT_LENGTH] = 0x20;
  return r;
}

}  // namespace cardsetup
