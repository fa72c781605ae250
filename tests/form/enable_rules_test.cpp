// Nothing the form lets one tick or type is left out of what it sends. Every check box and field is
// walked through every state of the checks it depends on, reached both by clicks and by a read:
// whatever is enabled there, once ticked or typed, is in the record "Set Device" sends and, where a
// "Card setup.txt" carries it, in the saved file; and whatever is greyed there is what the record
// rules leave out, but for the few controls the form greys beyond them.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form/record_mapping.h"
#include "form/typing_limit.h"
#include "reader_form_fixture.h"
#include "settings/record_rules.h"
#include "settings/setting_table.h"
#include "settings/settings_file_reader.h"

namespace cardsetup::testing {
namespace {

using enum SettingId;

// The checks other controls depend on: the record rules' masters and rivals, and "RFID Auto-Read",
// which the two mode radio buttons go with on the form.
const std::vector<int> MASTERS = {ID_MAG_AUTO_READ, ID_RFID_AUTO_READ, ID_UID_AUTO_READ, ID_MEMORY_AUTO_READ,
                                  ID_CR_PACKAGE,    ID_RFID_SS_ON,     ID_RFID_ES_ON};

bool IsMaster(int control) { return std::find(MASTERS.begin(), MASTERS.end(), control) != MASTERS.end(); }

enum class Mode { Uid, Memory, Neither };

struct Masters {
  bool mag, rfid;
  Mode mode;
  bool package, rfidSs, rfidEs;

  std::string Name() const {
    const char* modes[] = {"UID", "memory", "no mode"};
    return std::string(mag ? "mag" : "no mag") + ", " + (rfid ? "RFID" : "no RFID") + ", " +
           modes[static_cast<int>(mode)] + (package ? ", package CR" : "") + (rfidSs ? ", RFID SS" : "") +
           (rfidEs ? ", RFID ES" : "");
  }
};

// Every combination; no mode selected only comes from a read.
std::vector<Masters> EveryCombination(bool withNoMode) {
  std::vector<Masters> all;
  for (int bits = 0; bits < 32; ++bits) {
    for (Mode mode : {Mode::Uid, Mode::Memory, Mode::Neither}) {
      if (mode == Mode::Neither && !withNoMode) continue;
      all.push_back({(bits & 1) != 0, (bits & 2) != 0, mode, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0});
    }
  }
  return all;
}

void ReachByClicks(FormRig& rig, const Masters& m) {
  // At start magnetic and RFID reading are on, so every master can be clicked in this order.
  rig.Click(m.mode == Mode::Memory ? ID_MEMORY_AUTO_READ : ID_UID_AUTO_READ);
  rig.SetChecked(ID_CR_PACKAGE, m.package);
  rig.SetChecked(ID_RFID_SS_ON, m.rfidSs);
  rig.SetChecked(ID_RFID_ES_ON, m.rfidEs);
  rig.SetChecked(ID_MAG_AUTO_READ, m.mag);
  rig.SetChecked(ID_RFID_AUTO_READ, m.rfid);
}

// A reader holding every flag on but the masters, which hold the combination.
void ReachByReading(FormRig& rig, const Masters& m) {
  SettingsRecord r = SealedFactoryDefaults(TestKeys());
  for (const Setting& setting : SettingTable()) {
    if (setting.kind == SettingKind::Flag) SetValue(r, setting, 1);
  }
  const std::pair<SettingId, bool> masters[] = {
      {MagCardAutoRead, m.mag}, {RfidAutoRead, m.rfid},        {UidAutoRead, m.mode == Mode::Uid},
      {MemoryAutoRead, m.mode == Mode::Memory}, {CrEndOfPackage, m.package}, {RfidStartSentinelOn, m.rfidSs},
      {RfidEndSentinelOn, m.rfidEs}};
  for (const auto& [id, on] : masters) SetValue(r, SettingOf(id), on ? 1 : 0);
  r[offset::RFID_START_SENTINEL] = '<';
  r[offset::RFID_END_SENTINEL] = '>';
  rig.reader.model().record = r;
  rig.Click(ID_GET_SETTINGS);
}

const QString NUMBER_TYPED = QStringLiteral("7");
const QString CHARACTER_TYPED = QStringLiteral("#");
const QString PASSWORD_TYPED = QStringLiteral("0123456789AB");
constexpr std::array<std::uint8_t, PASSWORD_SIZE> PASSWORD_BYTES = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};

// The six password bytes under a record's sealed password.
std::array<std::uint8_t, PASSWORD_SIZE> PasswordIn(const SettingsRecord& r) {
  const auto block = Unseal(r);
  std::array<std::uint8_t, PASSWORD_SIZE> password{};
  std::copy_n(block.begin(), PASSWORD_SIZE, password.begin());
  return password;
}

QString Typed(SettingKind kind) {
  return kind == SettingKind::Number ? NUMBER_TYPED : kind == SettingKind::Character ? CHARACTER_TYPED : PASSWORD_TYPED;
}

bool Enabled(const FormRig& rig, const Setting& setting) { return rig.form.GetDlgItem(setting.control)->isEnabled(); }

// Ticks every enabled check box and types into every enabled field, the masters left as they are.
void TickAndTypeEverythingEnabled(FormRig& rig) {
  for (const Setting& setting : SettingTable()) {
    if (IsMaster(setting.control) || !Enabled(rig, setting)) continue;
    if (setting.kind == SettingKind::Flag) {
      rig.SetChecked(setting.control, true);
    } else {
      rig.Type(setting.control, Typed(setting.kind));
    }
  }
}

// Every enabled control's setting as the record holds it: checked or not, or the text typed.
void ExpectEnabledControlsIn(const FormRig& rig, const SettingsRecord& r, bool fileOnly) {
  for (const Setting& setting : SettingTable()) {
    if (!Enabled(rig, setting) || (fileOnly && !setting.inSettingsFile)) continue;
    SCOPED_TRACE(setting.name);
    switch (setting.kind) {
      case SettingKind::Flag:
      case SettingKind::Choice: EXPECT_EQ(IsOn(r, setting.id), rig.Button(setting.control)->isChecked()); break;
      case SettingKind::Number: EXPECT_EQ(ValueOf(r, setting), NUMBER_TYPED.toInt()); break;
      case SettingKind::Character: EXPECT_EQ(ValueOf(r, setting), CHARACTER_TYPED[0].unicode()); break;
      case SettingKind::Sealed: EXPECT_EQ(PasswordIn(r), PASSWORD_BYTES); break;
    }
  }
}

// What the form greys beyond the record rules in this state.
bool GreyedBeyondTheRules(SettingId id, const Masters& m, bool outputCharHeld) {
  const SettingId memoryModeOnly[] = {UidAutoRead, MemoryAutoRead, StartBlock, BlockCount, KeyDiversify, PasswordSealed};
  if (!m.rfid && std::find(std::begin(memoryModeOnly), std::end(memoryModeOnly), id) != std::end(memoryModeOnly)) return true;
  return id == OutputChar && outputCharHeld;
}

// Each greyed control, forced on by the program, is left out of the record collected for the reader.
void ExpectGreyedControlsLeftOut(FormRig& rig, const Masters& m, bool outputCharHeld) {
  for (const Setting& setting : SettingTable()) {
    if (Enabled(rig, setting) || GreyedBeyondTheRules(setting.id, m, outputCharHeld)) continue;
    SCOPED_TRACE(std::string("greyed: ") + setting.name);
    const bool check = setting.kind == SettingKind::Flag || setting.kind == SettingKind::Choice;
    QLineEdit* edit = rig.Edit(setting.control);
    const bool wasChecked = check && rig.Button(setting.control)->isChecked();
    const QString before = check ? QString() : edit->text();
    if (check) {
      rig.form.SetCheck(setting.control, true);
    } else {
      TypingLimit::SetTextUncut(edit, Typed(setting.kind));
    }
    rig.form.UpdateData(true);
    SettingsRecord collected;
    CollectForDevice(rig.form, collected, TestKeys());
    if (setting.kind == SettingKind::Sealed) {
      EXPECT_EQ(PasswordIn(collected), (std::array<std::uint8_t, PASSWORD_SIZE>{}));  // not collected: zero bytes
    } else {
      EXPECT_EQ(ValueOf(collected, setting), 0);
    }
    if (check) {
      rig.form.SetCheck(setting.control, wasChecked);
    } else {
      TypingLimit::SetTextUncut(edit, before);
    }
  }
}

void WalkTheState(FormRig& rig, const Masters& m, bool outputCharHeld) {
  ASSERT_EQ(rig.Button(ID_MAG_AUTO_READ)->isChecked(), m.mag);
  ASSERT_EQ(rig.Button(ID_MEMORY_AUTO_READ)->isChecked(), m.mode == Mode::Memory);
  ASSERT_EQ(rig.Button(ID_CR_PACKAGE)->isChecked(), m.package);
  TickAndTypeEverythingEnabled(rig);

  rig.Click(ID_SET_DEVICE);
  ASSERT_EQ(rig.Info(), QString::fromLatin1(info_text::SETUP_SUCCESS)) << rig.messages.join('|').toStdString();
  ASSERT_TRUE(rig.reader.model().lastReceivedRecord.has_value());
  ExpectEnabledControlsIn(rig, *rig.reader.model().lastReceivedRecord, false);

  rig.Click(ID_SAVE_SETTINGS);
  ASSERT_EQ(rig.Info(), QString::fromLatin1(info_text::SAVED));
  const SettingsFileContents saved = ReadSettingsFile(rig.SettingsPath());
  ASSERT_TRUE(saved.record.has_value()) << saved.error;
  ExpectEnabledControlsIn(rig, *saved.record, true);
  EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();

  ExpectGreyedControlsLeftOut(rig, m, outputCharHeld);
}

TEST(EnableRules, EveryMasterAndRivalOfTheRecordRulesIsWalked) {
  for (const Setting& setting : SettingTable()) {
    for (const auto& other : {setting.master, setting.rival}) {
      if (!other) continue;
      EXPECT_TRUE(IsMaster(SettingOf(*other).control)) << setting.name;
    }
  }
}

TEST(EnableRules, WhatIsEnabledIsSentAndWhatIsGreyedIsLeftOut) {
  for (const bool byReading : {false, true}) {
    for (const Masters& m : EveryCombination(byReading)) {
      SCOPED_TRACE((byReading ? "read: " : "clicked: ") + m.Name());
      auto rig = std::make_unique<FormRig>();
      if (byReading) {
        ReachByReading(*rig, m);
      } else {
        ReachByClicks(*rig, m);
      }
      // A click on "UID Auto-Read" greys "Output_Char" until memory reading is clicked; a read
      // leaves that as it was.
      WalkTheState(*rig, m, !byReading && m.mode == Mode::Uid);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The sequences a technician reported, where a tick was dropped while "Set Device" said
// "Setup Device Success": after them the clicked box is ticked only where the reader keeps it, and
// reading the reader back shows every enabled check as it was.
TEST(EnableRules, ReportedSequencesNoLongerDropATick) {
  struct Sequence {
    const char* what;
    std::vector<int> clicks;
    int box;
    bool ticked;
  };
  const Sequence sequences[] = {
      {"UID Auto-Read, then Key Diversify", {ID_UID_AUTO_READ, ID_KEY_DIVERSIFY}, ID_KEY_DIVERSIFY, false},
      {"a read, then the per-track CR boxes while end of the package is ticked",
       {ID_GET_SETTINGS, ID_CR_TRACK1, ID_CR_TRACK2, ID_CR_TRACK3}, ID_CR_TRACK2, false},
      {"memory reading, then Key Diversify", {ID_MEMORY_AUTO_READ, ID_KEY_DIVERSIFY}, ID_KEY_DIVERSIFY, true},
      {"a read, end of the package cleared, then a per-track CR box", {ID_GET_SETTINGS, ID_CR_PACKAGE, ID_CR_TRACK2},
       ID_CR_TRACK2, true},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    FormRig rig;
    for (int id : s.clicks) rig.Click(id);
    EXPECT_EQ(rig.Button(s.box)->isChecked(), s.ticked);
    std::map<int, bool> shown;
    for (const Setting& setting : SettingTable()) {
      if (rig.Button(setting.control) != nullptr && Enabled(rig, setting)) shown[setting.control] = rig.Button(setting.control)->isChecked();
    }

    rig.Click(ID_SET_DEVICE);
    ASSERT_EQ(rig.Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
    rig.Click(ID_GET_SETTINGS);
    ASSERT_EQ(rig.Info(), QString::fromLatin1(info_text::READ_SUCCESS));
    for (const auto& [id, checked] : shown) EXPECT_EQ(rig.Button(id)->isChecked(), checked) << id;
    EXPECT_EQ(rig.Button(s.box)->isChecked(), s.ticked);
  }
}

}  // namespace
}  // namespace cardsetup::testing
