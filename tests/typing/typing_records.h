// Records and swipes the typing tests share.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "settings/setting_table.h"
#include "settings/settings_record.h"
#include "typing/key_arrival.h"
#include "typing/keyboard_layout.h"

namespace cardsetup::typing_testing {

// The factory record with some settings changed, each by its table entry.
SettingsRecord FactoryWith(std::initializer_list<std::pair<SettingId, int>> changes);

// A test card: track 1, 2 and 3 data as the card carries them, sentinels left out.
inline constexpr char32_t TRACK1[] = U"B4111111111111111^DOE/JOHN^2512101000";
inline constexpr char32_t TRACK2[] = U"4111111111111111=2512101000";
inline constexpr char32_t TRACK3[] = U"0112345678901234567890=12345";
inline constexpr char32_t MASKED_NUMBER[] = U"411111******1111";

// The characters as a desk with `layout` types the reader's keys for them, each with its key and
// no time; a dead key arrives as nothing.
KeyArrivals TypedOn(const KeyboardLayout& layout, std::u32string_view text);

// Times for the arrivals: the first at 0, each next `gapMs` later.
KeyArrivals Timed(KeyArrivals arrivals, std::int64_t gapMs);

std::string Utf8(std::u32string_view text);

}  // namespace cardsetup::typing_testing

namespace cardsetup {
// How a test's failure shows a text from a card (the tests' own made-up cards only).
inline void PrintTo(const SecretText& text, std::ostream* out) { *out << '"' << typing_testing::Utf8(text) << '"'; }

}  // namespace cardsetup
