// The record the form works on between actions: what it keeps of the last reader it talked to,
// so that "Set Device" sends back what the form has no control for (the spare bits, and the
// reader's own sealed password where the form has none to send), and so that nothing kept from one
// reader reaches another.
#pragma once

#include <optional>
#include <vector>

#include "settings/setting_table.h"
#include "settings/settings_record.h"

namespace cardsetup {

class WorkingRecord {
 public:
  // A successful read: the reader's record is kept. `keepReadPassword` when its sealed password
  // cannot be shown (sealed under another key): it goes back as read until a password is typed.
  void Read(const SettingsRecord& read, bool keepReadPassword);

  // A failed read, or another reader chosen: nothing of the previous reader is kept.
  void Forget();

  // A successful send ("Set Device" or "Set Default"): the record sent is the one kept. A kept
  // foreign password stays kept only when that record carried it.
  void Sent(const SettingsRecord& sent);

  // A password was typed or put back on the form ("UID Auto-Read"): from now on the form's password
  // is sent, sealed under our keys.
  void PasswordReplaced() { keepReadPassword_ = false; }

  // What to send for a record collected from the form (settings from the controls, the password
  // sealed from its field): the record rules applied, then the spare bits kept from the reader and,
  // without memory reading or while a foreign password is kept, the reader's sealed password.
  // Before anything is kept, the collected record goes out as the rules leave it.
  SettingsRecord ForSending(SettingsRecord collected) const;

  const std::optional<SettingsRecord>& kept() const { return kept_; }
  bool keepsReadPassword() const { return keepReadPassword_; }

 private:
  std::optional<SettingsRecord> kept_;
  bool keepReadPassword_ = false;
};

// The settings a record read from elsewhere holds against the record rules (none for a record the
// form could have sent), in table order.
std::vector<SettingId> SettingsOutsideRules(const SettingsRecord& record);

}  // namespace cardsetup
