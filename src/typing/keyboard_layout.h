// A keyboard layout as xkb-data describes it, compiled with libxkbcommon: what each key types,
// with and without Shift. The reader types as the US layout does (it sends key codes, not
// characters); another layout on the desk turns the same keys into what it has on them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "typing/key_arrival.h"

struct xkb_keymap;

namespace cardsetup {

// A layout and its variant as xkb-data names them ("de", "nodeadkeys"); written "de:nodeadkeys".
struct LayoutName {
  std::string layout;
  std::string variant;  // empty for the layout's basic variant

  std::string Text() const { return variant.empty() ? layout : layout + ":" + variant; }
  // "de", "de:nodeadkeys" or "de(nodeadkeys)"; none for an empty or malformed name.
  static std::optional<LayoutName> Parse(std::string_view text);
  friend bool operator==(const LayoutName&, const LayoutName&) = default;
};

// The layout the reader types as.
inline const LayoutName READER_LAYOUT{"us", ""};

// What one key, pressed with or without Shift, does on a layout.
struct KeyEffect {
  char32_t character = 0;  // what it types; 0 for nothing (no symbol, a dead key, a function key)
  bool dead = false;       // a dead key: it types nothing and waits for the next key
  char32_t deadMark = 0;   // for a dead key: the accent it puts on the next character, as a spacing mark
  std::string symbol;      // the keysym's name ("odiaeresis", "dead_acute"); empty for none
};

class KeyboardLayout {
 public:
  // The layout from xkb-data (the evdev rules, a pc105 keyboard); none with `error` set when
  // xkb-data does not know it or cannot be read.
  static std::unique_ptr<KeyboardLayout> Load(const LayoutName& name, std::string* error = nullptr);
  // One layout (group) of a keymap that was compiled elsewhere (the X server's); the keymap is read,
  // not kept.
  static std::unique_ptr<KeyboardLayout> FromKeymap(xkb_keymap* keymap, std::uint32_t group, LayoutName name);

  const LayoutName& Name() const { return name_; }
  // What the key does on this layout.
  KeyEffect Press(const PressedKey& key) const;
  // The key, and Shift or not, that types the character on this layout (without Shift first, then
  // by key code; never a keypad key, nor the key beside the left Shift that US keyboards lack);
  // none when no key does without AltGr.
  std::optional<PressedKey> KeyFor(char32_t character) const;
  // The key's name in the keymap ("AC10"); empty for a code it has no key for.
  std::string KeyName(std::uint32_t keycode) const;

 private:
  KeyboardLayout() = default;
  void Fill(xkb_keymap* keymap, std::uint32_t group);

  LayoutName name_;
  std::map<std::pair<std::uint32_t, bool>, KeyEffect> keys_;  // (key code, Shift) to what it does
  std::map<char32_t, PressedKey> keyOf_;
  std::map<std::uint32_t, std::string> keyNames_;
};

// The US layout the reader types as, compiled once; none when xkb-data cannot be read.
const KeyboardLayout* ReaderLayout();

// The key the reader presses for a character; none when it has no key for it.
std::optional<PressedKey> ReaderKeyFor(char32_t character);

// The character the reader means by a key; none for a key it never types.
std::optional<char32_t> ReaderCharacterOf(const PressedKey& key);

// A key's name as xkb-data gives it ("AC10"), for people who look it up; empty for none.
std::string KeyName(const PressedKey& key);

}  // namespace cardsetup
