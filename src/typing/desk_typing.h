// What a desk's layout types for each character the reader means: the same character, another
// one, nothing, or a dead key that waits for the next one; and back, which character the reader
// meant by what arrived.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "typing/key_arrival.h"
#include "typing/keyboard_layout.h"

namespace cardsetup {

enum class DeskTyping {
  Same,         // the character the reader means
  Other,        // another character
  Nothing,      // no character at all (the key has nothing on it there)
  DeadKey,      // a dead key: nothing now, and the next character may come out changed
  NoReaderKey,  // the reader has no key for the character (it is not on the US layout)
};

struct DeskOutcome {
  DeskTyping kind = DeskTyping::Same;
  char32_t typed = 0;             // Same and Other: what arrives
  char32_t deadMark = 0;          // DeadKey: the accent it waits to put on the next character
  std::optional<PressedKey> key;  // the key the reader presses, where it has one
  std::string symbol;             // the desk's name for what the key gives ("odiaeresis", "dead_acute")

  bool Differs() const { return kind != DeskTyping::Same; }
};

// What one layout makes of one character the reader types.
DeskOutcome DeskTypes(const KeyboardLayout& desk, char32_t readerCharacter);

// What a desk types for every character the reader can type (what the US layout has on its keys
// without AltGr), and back. A desk with no layout given types what the reader means.
class DeskTranslation {
 public:
  DeskTranslation() = default;
  explicit DeskTranslation(const KeyboardLayout& desk);

  // The layout's name; empty for a desk that types what the reader means.
  const std::string& LayoutText() const { return layout_; }
  DeskOutcome Typed(char32_t readerCharacter) const;
  // The character the reader meant by a character that arrived (a dead key's accent mark, when
  // it arrives on its own, too); none when no key of the reader's gives it on this desk.
  std::optional<char32_t> ReaderCharacterFor(char32_t arrived) const;

  // Sets what the desk types for one character (a desk made by hand, in tests).
  void Set(char32_t readerCharacter, const DeskOutcome& outcome);

 private:
  std::string layout_;
  bool fromLayout_ = false;
  std::map<char32_t, DeskOutcome> typed_;
  std::map<char32_t, char32_t> meant_;
};

// What the reader means by one arrival: the US layout's character for its key where the key is
// known, else what arrived read back through the desk's layout, else what arrived. A line feed
// (how a terminal hands over Enter) is the carriage return.
char32_t MeantCharacter(const KeyArrival& arrival, const DeskTranslation& desk);

}  // namespace cardsetup
