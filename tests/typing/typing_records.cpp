/*
 * Helpers the typing tests share for building settings records and simulated key arrivals.
 * FactoryWith starts from the factory record and writes each change through the setting's table
 * entry. TypedOn builds untimed arrivals, and Timed can stamp times on them afterwards.
 */
#include "typing_records.h"

#include "typing/secret_text.h"

namespace cardsetup::typing_testing {

SettingsRecord FactoryWith(std::initializer_list<std::pair<SettingId, int>> changes) {
  SettingsRecord record = MakeFactoryDefaults();
  for (const auto& [id, value] : changes) SetValue(record, SettingOf(id), static_cast<std::uint8_t>(value));
  return record;
}

// For a character the reader has a key for, what arrives is what the layout types on that key; a
// character with no reader key arrives as itself with no key. Times are left empty.
KeyArrivals TypedOn(const KeyboardLayout& layout, std::u32string_view text) {
  KeyArrivals arrivals;
  for (const char32_t c : text) {
    const std::optional<PressedKey> key = ReaderKeyFor(c);
    arrivals.push_back(KeyArrival{key ? layout.Press(*key).character : c, key, std::nullopt});
  }
  return arrivals;
}

// Times grow by `gapMs` per arrival: with a gap of 50, three arrivals get 0, 50 and 100.
KeyArrivals Timed(KeyArrivals arrivals, std::int64_t gapMs) {
  for (std::size_t i = 0; i < arrivals.size(); ++i) arrivals[i].atMs = static_cast<std::int64_t>(i) * gapMs;
  return arrivals;
}

std::string Utf8(std::u32string_view text) { return std::string(Utf8Of(text).view()); }

}  // namespace cardsetup::typing_testing
