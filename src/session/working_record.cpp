/*
 * Keeps the last reader's record and whether its sealed password must go back unchanged. Read,
 * Forget and Sent update that state, and ForSending merges it into each record collected from the
 * form.
 */
#include "session/working_record.h"

#include "settings/record_rules.h"

namespace cardsetup {

void WorkingRecord::Read(const SettingsRecord& read, bool keepReadPassword) {
  kept_ = read;
  keepReadPassword_ = keepReadPassword;
}

void WorkingRecord::Forget() {
  kept_.reset();
  keepReadPassword_ = false;
}

void WorkingRecord::Sent(const SettingsRecord& sent) {
  // Once this flag is off, it stays off until the next Read.
  keepReadPassword_ = keepReadPassword_ && kept_ && SealedPassword(*kept_) == SealedPassword(sent);
  kept_ = sent;
}

SettingsRecord WorkingRecord::ForSending(SettingsRecord collected) const {
  ApplyRecordRules(collected);
  if (!kept_) return collected;
  collected = WithBitsOf(collected, *kept_, SpareMask());
  // With memory auto-read off, the kept password always replaces the collected one. With it on,
  // this happens only while a foreign password is kept.
  if (!IsOn(collected, SettingId::MemoryAutoRead) || keepReadPassword_) {
    SetSealedPassword(collected, SealedPassword(*kept_));
  }
  return collected;
}

std::vector<SettingId> SettingsOutsideRules(const SettingsRecord& record) {
  SettingsRecord corrected = record;
  return ApplyRecordRules(corrected);
}

}  // namespace cardsetup
