#include "form/record_mapping.h"

#include <algorithm>
#include <array>
#include <optional>

#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "form/text_conversions.h"
#include "settings/password_seal.h"
#include "settings/record_rules.h"
#include "settings/secret_wipe.h"
#include "settings/setting_table.h"

namespace cardsetup {

namespace {

using enum SettingKind;

// A blank password field stands for six spaces.
constexpr std::uint8_t BLANK_PASSWORD_BYTE = 0x20;

// The member string each number and character field is bound to, and how a number is written
// there. Which setting a field shows, and where that setting lives, is the setting table's.
struct ValueField {
  int control;
  QString SetupForm::*text;
  bool padded;  // a number shown with four digits ("0004")
};
constexpr ValueField VALUE_FIELDS[] = {
    {ID_CHAR_DELAY, &SetupForm::m_strCharDelay, false}, {ID_START_BLOCK, &SetupForm::m_strStartAddr, true},
    {ID_BLOCK_COUNT, &SetupForm::m_strBlocks, true},    {ID_TRACK1_SS, &SetupForm::m_strSS1, false},
    {ID_TRACK2_SS, &SetupForm::m_strSS2, false},        {ID_TRACK3_SS, &SetupForm::m_strSS3, false},
    {ID_TRACK1_ES, &SetupForm::m_strES1, false},        {ID_TRACK2_ES, &SetupForm::m_strES2, false},
    {ID_TRACK3_ES, &SetupForm::m_strES3, false},        {ID_RFID_SS, &SetupForm::m_strRfidSS, false},
    {ID_RFID_ES, &SetupForm::m_strRfidES, false},       {ID_OUT_LENGTH, &SetupForm::m_strOutLength, false},
};

const ValueField* FieldOf(const Setting& setting) {
  const auto found = std::find_if(std::begin(VALUE_FIELDS), std::end(VALUE_FIELDS),
                                  [&](const ValueField& field) { return field.control == setting.control; });
  return found == std::end(VALUE_FIELDS) ? nullptr : &*found;
}

bool IsCheck(const Setting& setting) { return setting.kind == Flag || setting.kind == Choice; }

// A setting's value as its control shows it: a check box or radio button checked, a number or a
// character from the field's member string.
std::uint8_t ValueOnForm(const SetupForm& form, const Setting& setting) {
  if (IsCheck(setting)) return form.IsChecked(setting.control) ? 1 : 0;
  const ValueField* field = FieldOf(setting);
  if (field == nullptr) return 0;
  const QString& text = form.*field->text;
  return setting.kind == Character ? CharFromText(text) : NumberFromText(text);
}

// Whether a check box or radio button shows its setting as on. Every control shows its own bit,
// whether its master is on or not; of a choice whose rival is on, only the rival shows, so that
// the two RFID modes are never both selected (the record rules keep UID reading).
bool ShownOn(const SettingsRecord& r, const Setting& setting) {
  if (setting.kind == Choice && setting.rival && IsOn(r, *setting.rival)) return false;
  return ValueOf(r, setting) != 0;
}

enum class Destination { Device, File };

void Collect(SetupForm& form, SettingsRecord& r, const SealKeys& keys, Destination to) {
  const bool forDevice = to == Destination::Device;
  r = SettingsRecord{};

  // Every setting as its control shows it, then the record rules: a setting counts only while its
  // master is checked and its rival is not, as "Set Device" has always collected the form. The
  // file leaves out what a "Card setup.txt" does not carry.
  for (const Setting& setting : SettingTable()) {
    if (setting.kind == Sealed || setting.id == SettingId::OutputLength) continue;  // both below
    if (!forDevice && !setting.inSettingsFile) continue;
    SetValue(r, setting, ValueOnForm(form, setting));
  }
  ApplyRecordRules(r);

  // The password only with memory reading; with UID reading its bytes stay 0 before sealing.
  if (IsOn(r, SettingId::MemoryAutoRead)) {
    std::uint8_t* password = r.data() + offset::PASSWORD;
    if (!form.m_strPassword.isEmpty()) {
      HexToBytes(form.m_strPassword, static_cast<std::size_t>(PASSWORD_HEX_DIGITS), password);
    } else {
      std::fill_n(password, PASSWORD_SIZE, BLANK_PASSWORD_BYTE);
    }
  }

  form.UpdateData(false);
  SealPassword(r, keys);

  if (forDevice) {
    // The output length is read from the controls again once the password is sealed.
    const Setting& length = SettingOf(SettingId::OutputLength);
    form.UpdateData(true);
    SetValue(r, length, ValueOnForm(form, length));
    form.UpdateData(false);
  }
}

void ShowChecks(SetupForm& form, const SettingsRecord& r) {
  for (const Setting& setting : SettingTable()) {
    if (IsCheck(setting)) form.SetCheck(setting.control, ShownOn(r, setting));
  }
  // A setting shown although the rules clear it (another tool wrote the record) is greyed with it.
  form.ApplyEnableRules();
}

}  // namespace

void CollectForDevice(SetupForm& form, SettingsRecord& record, const SealKeys& keys) {
  Collect(form, record, keys, Destination::Device);
}

void CollectForFile(SetupForm& form, SettingsRecord& record, const SealKeys& keys) {
  Collect(form, record, keys, Destination::File);
}

PasswordShown PasswordShownFor(const SettingsRecord& record, const SealKeys& keys) {
  if (!ReadsCardMemory(record)) return PasswordShown::NotInRecord;
  return PasswordSealedUnderOtherKey(record, keys) ? PasswordShown::NotOpened : PasswordShown::Shown;
}

PasswordShown ShowRecord(SetupForm& form, const SettingsRecord& r, const SealKeys& keys) {
  ShowChecks(form, r);

  std::optional<std::array<std::uint8_t, PASSWORD_SIZE>> opened;
  if (ReadsCardMemory(r)) opened = OpenSealedPassword(r, keys);

  form.UpdateData(true);
  for (const Setting& setting : SettingTable()) {
    const ValueField* field = IsCheck(setting) ? nullptr : FieldOf(setting);
    if (field == nullptr) continue;  // the password, shown below when it opens
    const std::uint8_t value = ValueOf(r, setting);
    form.*field->text = setting.kind == Character ? TextFromChar(value)
                        : field->padded           ? TextFromNumberPadded4(value)
                                                  : TextFromNumber(value);
  }
  if (opened) {
    WipeSecret(form.m_strPassword);  // the copy the field no longer shares, if any
    form.m_strPassword = HexFromBytes(opened->data(), opened->size());
    WipeSecret(std::span(*opened));
  }
  form.UpdateData(false);
  return PasswordShownFor(r, keys);
}

}  // namespace cardsetup
