// The keyboard-layout check: for every character a record makes the reader type, the key and
// Shift the reader presses (the US layout) and what a desk's layout types for that key; and, for
// the sentinels a layout changes, characters it types unchanged instead.
#pragma once

#include <optional>
#include <vector>

#include "settings/setting_table.h"
#include "typing/desk_typing.h"
#include "typing/keyboard_layout.h"
#include "typing/reader_output.h"

namespace cardsetup {

struct CheckedCharacter {
  char32_t character;                 // what the reader types
  std::vector<ReaderCharacter> uses;  // what for (one entry a use)
  DeskOutcome outcome;                // what the desk makes of it
};

struct SentinelSuggestion {
  SettingId setting;             // the sentinel the layout changes
  char32_t current;              // its character now
  std::vector<char32_t> instead; // characters the layout types unchanged that could take its place, best first
};

struct LayoutCheck {
  LayoutName layout;
  std::vector<CheckedCharacter> characters;  // each character once, in the order CharactersTyped gives them
  std::vector<SentinelSuggestion> suggestions;

  // The characters the layout types otherwise than the reader means, in the same order.
  std::vector<CheckedCharacter> Differing() const;
};

LayoutCheck CheckLayout(const ReaderOutput& output, const KeyboardLayout& desk);

// Characters the layout types unchanged that could stand for the sentinel (not a letter or
// digit, not what the data of its tracks usually holds, not a sentinel of the other end), in the
// order the reader's usual sentinels come first; at most `most`.
std::vector<char32_t> SentinelsKeptBy(const DeskTranslation& desk, const ReaderOutput& output, SettingId sentinel, std::size_t most = 3);

}  // namespace cardsetup
