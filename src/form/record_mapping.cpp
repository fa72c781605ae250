#include "form/record_mapping.h"

#include <algorithm>
#include <array>
#include <optional>

#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "form/text_conversions.h"
#include "settings/password_seal.h"

namespace cardsetup {

namespace {

// A blank password field stands for six spaces.
constexpr std::uint8_t BLANK_PASSWORD_BYTE = 0x20;
constexpr std::size_t PASSWORD_HEX_DIGITS = 2 * PASSWORD_SIZE;

enum class Destination { Device, File };

void Collect(SetupForm& form, SettingsRecord& r, const SealKeys& keys, Destination to) {
  const bool forDevice = to == Destination::Device;
  r = SettingsRecord{};

  r[offset::CHAR_DELAY] = NumberFromText(form.m_strCharDelay);
  if (form.IsChecked(ID_SOUND_ON)) r.set(offset::FLAGS_A, flags_a::SOUND_ON);

  if (form.IsChecked(ID_MAG_AUTO_READ)) {
    r.set(offset::FLAGS_A, flags_a::MAG_AUTO_READ);
    if (form.IsChecked(ID_CR_PACKAGE)) {
      r.set(offset::CR_FLAGS, cr_flags::END_OF_PACKAGE);
    } else {
      if (form.IsChecked(ID_CR_TRACK1)) r.set(offset::CR_FLAGS, cr_flags::END_OF_TRACK1);
      if (form.IsChecked(ID_CR_TRACK2)) r.set(offset::CR_FLAGS, cr_flags::END_OF_TRACK2);
      if (form.IsChecked(ID_CR_TRACK3)) r.set(offset::CR_FLAGS, cr_flags::END_OF_TRACK3);
    }
    if (form.IsChecked(ID_TRACK1)) r.set(offset::TRACK_ENABLES, track_enables::TRACK1);
    if (form.IsChecked(ID_TRACK2)) r.set(offset::TRACK_ENABLES, track_enables::TRACK2);
    if (form.IsChecked(ID_TRACK3)) r.set(offset::TRACK_ENABLES, track_enables::TRACK3);
    if (forDevice && form.IsChecked(ID_OUTPUT_CHAR)) r.set(offset::FLAGS_B, flags_b::OUTPUT_CHAR);
    r[offset::TRACK1_START] = CharFromText(form.m_strSS1);
    r[offset::TRACK2_START] = CharFromText(form.m_strSS2);
    r[offset::TRACK3_START] = CharFromText(form.m_strSS3);
    r[offset::TRACK1_END] = CharFromText(form.m_strES1);
    r[offset::TRACK2_END] = CharFromText(form.m_strES2);
    r[offset::TRACK3_END] = CharFromText(form.m_strES3);
  }

  if (forDevice && form.IsChecked(ID_ENCRYPTED)) r.set(offset::FLAGS_A, flags_a::ENCRYPTED);
  if (forDevice && form.IsChecked(ID_REVERSE_OUTPUT)) r.set(offset::FLAGS_B, flags_b::REVERSE_OUTPUT);

  if (form.IsChecked(ID_RFID_AUTO_READ)) {
    r.set(offset::FLAGS_A, flags_a::RFID_AUTO_READ);
    if (forDevice && form.IsChecked(ID_DEC_OUTPUT)) r.set(offset::FLAGS_B, flags_b::DEC_OUTPUT);
  }

  if (form.IsChecked(ID_UID_AUTO_READ)) r.set(offset::FLAGS_B, flags_b::UID_AUTO_READ);

  if (form.IsChecked(ID_MEMORY_AUTO_READ)) {
    r.set(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ);
    std::uint8_t* password = r.data() + offset::PASSWORD;
    if (!form.m_strPassword.isEmpty()) {
      HexToBytes(form.m_strPassword, PASSWORD_HEX_DIGITS, password);
    } else {
      std::fill_n(password, PASSWORD_SIZE, BLANK_PASSWORD_BYTE);
    }
    r[offset::START_BLOCK] = NumberFromText(form.m_strStartAddr);
    r[offset::BLOCK_COUNT] = NumberFromText(form.m_strBlocks);
    if (forDevice && form.IsChecked(ID_KEY_DIVERSIFY)) r.set(offset::FLAGS_A, flags_a::KEY_DIVERSIFY);
  }

  if (form.IsChecked(ID_RFID_SS_ON)) {
    r.set(offset::FLAGS_B, flags_b::RFID_START_SENTINEL);
    r[offset::RFID_START_SENTINEL] = CharFromText(form.m_strRfidSS);
  }
  if (form.IsChecked(ID_RFID_ES_ON)) {
    r.set(offset::FLAGS_B, flags_b::RFID_END_SENTINEL);
    r[offset::RFID_END_SENTINEL] = CharFromText(form.m_strRfidES);
  }
  if (form.IsChecked(ID_RFID_CR)) {
    r.set(offset::FLAGS_B, flags_b::RFID_CR);
    r[offset::RFID_CR] = 1;
  }

  form.UpdateData(false);
  SealPassword(r, keys);

  if (forDevice) {
    form.UpdateData(true);
    r[offset::OUTPUT_LENGTH] = NumberFromText(form.m_strOutLength);
    form.UpdateData(false);
  }
}

}  // namespace

void CollectForDevice(SetupForm& form, SettingsRecord& record, const SealKeys& keys) {
  Collect(form, record, keys, Destination::Device);
}

void CollectForFile(SetupForm& form, SettingsRecord& record, const SealKeys& keys) {
  Collect(form, record, keys, Destination::File);
}

PasswordShown ShowRecord(SetupForm& form, const SettingsRecord& r, const SealKeys& keys) {
  // Every check box and radio button from its bit.
  const struct {
    int id;
    std::size_t at;
    std::uint8_t mask;
  } checks[] = {
      {ID_MAG_AUTO_READ, offset::FLAGS_A, flags_a::MAG_AUTO_READ},
      {ID_RFID_AUTO_READ, offset::FLAGS_A, flags_a::RFID_AUTO_READ},
      {ID_SOUND_ON, offset::FLAGS_A, flags_a::SOUND_ON},
      {ID_KEY_DIVERSIFY, offset::FLAGS_A, flags_a::KEY_DIVERSIFY},
      {ID_ENCRYPTED, offset::FLAGS_A, flags_a::ENCRYPTED},
      {ID_UID_AUTO_READ, offset::FLAGS_B, flags_b::UID_AUTO_READ},
      {ID_MEMORY_AUTO_READ, offset::FLAGS_B, flags_b::MEMORY_AUTO_READ},
      {ID_RFID_SS_ON, offset::FLAGS_B, flags_b::RFID_START_SENTINEL},
      {ID_RFID_ES_ON, offset::FLAGS_B, flags_b::RFID_END_SENTINEL},
      {ID_RFID_CR, offset::FLAGS_B, flags_b::RFID_CR},
      {ID_DEC_OUTPUT, offset::FLAGS_B, flags_b::DEC_OUTPUT},
      {ID_OUTPUT_CHAR, offset::FLAGS_B, flags_b::OUTPUT_CHAR},
      {ID_REVERSE_OUTPUT, offset::FLAGS_B, flags_b::REVERSE_OUTPUT},
      {ID_TRACK1, offset::TRACK_ENABLES, track_enables::TRACK1},
      {ID_TRACK2, offset::TRACK_ENABLES, track_enables::TRACK2},
      {ID_TRACK3, offset::TRACK_ENABLES, track_enables::TRACK3},
      {ID_CR_PACKAGE, offset::CR_FLAGS, cr_flags::END_OF_PACKAGE},
      {ID_CR_TRACK1, offset::CR_FLAGS, cr_flags::END_OF_TRACK1},
      {ID_CR_TRACK2, offset::CR_FLAGS, cr_flags::END_OF_TRACK2},
      {ID_CR_TRACK3, offset::CR_FLAGS, cr_flags::END_OF_TRACK3},
  };
  for (const auto& check : checks) form.SetCheck(check.id, r.has(check.at, check.mask));

  // The enabled states the form's rules give for those checks.
  const bool mag = form.IsChecked(ID_MAG_AUTO_READ);
  for (int id : {ID_CR_TRACK1, ID_CR_TRACK2, ID_CR_TRACK3, ID_CR_PACKAGE, ID_TRACK1, ID_TRACK2, ID_TRACK3}) {
    form.EnableItem(id, mag);
  }
  const bool rfid = form.IsChecked(ID_RFID_AUTO_READ);
  form.EnableItem(ID_UID_AUTO_READ, rfid);
  form.EnableItem(ID_MEMORY_AUTO_READ, rfid);
  const bool memory = form.IsChecked(ID_MEMORY_AUTO_READ);
  for (int id : {ID_START_BLOCK, ID_BLOCK_COUNT, ID_PASSWORD, ID_OUTPUT_CHAR}) form.EnableItem(id, memory);
  form.EnableItem(ID_RFID_SS, form.IsChecked(ID_RFID_SS_ON));
  form.EnableItem(ID_RFID_ES, form.IsChecked(ID_RFID_ES_ON));

  PasswordShown password = PasswordShown::NotInRecord;
  std::optional<std::array<std::uint8_t, PASSWORD_SIZE>> opened;
  if (r.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ)) {
    opened = OpenSealedPassword(r, keys);
    password = opened ? PasswordShown::Shown : PasswordShown::NotOpened;
  }

  form.UpdateData(true);
  form.m_strCharDelay = TextFromNumber(r[offset::CHAR_DELAY]);
  form.m_strStartAddr = TextFromNumberPadded4(r[offset::START_BLOCK]);
  form.m_strBlocks = TextFromNumberPadded4(r[offset::BLOCK_COUNT]);
  if (opened) form.m_strPassword = HexFromBytes(opened->data(), opened->size());
  form.m_strSS1 = TextFromChar(r[offset::TRACK1_START]);
  form.m_strSS2 = TextFromChar(r[offset::TRACK2_START]);
  form.m_strSS3 = TextFromChar(r[offset::TRACK3_START]);
  form.m_strES1 = TextFromChar(r[offset::TRACK1_END]);
  form.m_strES2 = TextFromChar(r[offset::TRACK2_END]);
  form.m_strES3 = TextFromChar(r[offset::TRACK3_END]);
  form.m_strRfidSS = TextFromChar(r[offset::RFID_START_SENTINEL]);
  form.m_strRfidES = TextFromChar(r[offset::RFID_END_SENTINEL]);
  form.m_strOutLength = TextFromNumber(r[offset::OUTPUT_LENGTH]);
  form.UpdateData(false);
  return password;
}

}  // namespace cardsetup
