// The numbers of the settings form's controls (dialog 102). The settings table names the control
// that shows each setting, so the numbers live here, beside the record, and the form includes them.
#pragma once

namespace cardsetup {

// These are plain int constants, inline, so every file that includes this header shares one
// definition. The values run from 1000 to 1041 and no two are equal.
inline constexpr int ID_SET_DEVICE = 1000;
inline constexpr int ID_MAG_AUTO_READ = 1001;
inline constexpr int ID_RFID_CR = 1002;
inline constexpr int ID_SOUND_ON = 1003;
inline constexpr int ID_RFID_AUTO_READ = 1004;
inline constexpr int ID_GET_SETTINGS = 1005;
inline constexpr int ID_SAVE_SETTINGS = 1006;
inline constexpr int ID_UID_AUTO_READ = 1007;
inline constexpr int ID_MEMORY_AUTO_READ = 1008;
inline constexpr int ID_ISO14443A_S50 = 1009;
inline constexpr int ID_START_BLOCK = 1010;
inline constexpr int ID_BLOCK_COUNT = 1011;
inline constexpr int ID_PASSWORD = 1012;
// The track controls come in groups of three with tracks 1 to 3 in a row: the plain ones here,
// then SS from 1016, ES from 1019 and CR from 1022.
inline constexpr int ID_TRACK1 = 1013;
inline constexpr int ID_TRACK2 = 1014;
inline constexpr int ID_TRACK3 = 1015;
inline constexpr int ID_TRACK1_SS = 1016;
inline constexpr int ID_TRACK2_SS = 1017;
inline constexpr int ID_TRACK3_SS = 1018;
inline constexpr int ID_TRACK1_ES = 1019;
inline constexpr int ID_TRACK2_ES = 1020;
inline constexpr int ID_TRACK3_ES = 1021;
inline constexpr int ID_CR_TRACK1 = 1022;
inline constexpr int ID_CR_TRACK2 = 1023;
inline constexpr int ID_CR_TRACK3 = 1024;
inline constexpr int ID_CR_PACKAGE = 1025;
inline constexpr int ID_CHAR_DELAY = 1026;
inline constexpr int ID_SET_DEFAULT = 1027;
inline constexpr int ID_INFO = 1028;
// 1029 is not used, and neither are 1039 and 1040 before ID_OUTPUT_CHAR. A new control should take
// a number not listed here, so that two controls never share one.
inline constexpr int ID_RFID_SS_ON = 1030;
inline constexpr int ID_RFID_ES_ON = 1031;
inline constexpr int ID_RFID_SS = 1032;
inline constexpr int ID_RFID_ES = 1033;
inline constexpr int ID_OUT_LENGTH = 1034;
inline constexpr int ID_DEC_OUTPUT = 1035;
inline constexpr int ID_KEY_DIVERSIFY = 1036;
inline constexpr int ID_REVERSE_OUTPUT = 1037;
inline constexpr int ID_ENCRYPTED = 1038;
inline constexpr int ID_OUTPUT_CHAR = 1041;

}  // namespace cardsetup
