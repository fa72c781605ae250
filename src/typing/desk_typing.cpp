/*
 * Builds, for one desk layout, a table from each character the reader means to what the desk types
 * for it, and a reverse table from what arrives back to the meant character. DeskTypes finds the
 * reader's US key for a character and presses that key on the desk layout. The constructor runs
 * DeskTypes over Enter and every printable ASCII character. MeantCharacter prefers the reader's
 * own key and falls back to the reverse table.
 */
#include "typing/desk_typing.h"

#include "typing/reader_output.h"

namespace cardsetup {

DeskOutcome DeskTypes(const KeyboardLayout& desk, char32_t readerCharacter) {
  DeskOutcome outcome;
  outcome.key = ReaderKeyFor(readerCharacter);
  if (!outcome.key) {
    outcome.kind = DeskTyping::NoReaderKey;
    return outcome;
  }
  const KeyEffect effect = desk.Press(*outcome.key);
  outcome.symbol = effect.symbol;
  if (effect.dead) {
    outcome.kind = DeskTyping::DeadKey;
    outcome.deadMark = effect.deadMark;
  } else if (effect.character == 0) {
    outcome.kind = DeskTyping::Nothing;
  } else {
    outcome.typed = effect.character;
    // A line feed is compared as the carriage return that Enter types, so a desk giving '\r' for
    // '\n' counts as Same.
    const char32_t meant = readerCharacter == U'\n' ? CARRIAGE_RETURN : readerCharacter;
    outcome.kind = effect.character == meant ? DeskTyping::Same : DeskTyping::Other;
  }
  return outcome;
}

DeskTranslation::DeskTranslation(const KeyboardLayout& desk) : layout_(desk.Name().Text()), fromLayout_(true) {
  const KeyboardLayout* reader = ReaderLayout();
  // Without xkb-data both tables stay empty while fromLayout_ is set, so Typed reports NoReaderKey
  // for everything but ReaderCharacterFor passes arrivals through.
  if (reader == nullptr) return;
  // Every printable character of the US layout, and Enter.
  Set(CARRIAGE_RETURN, DeskTypes(desk, CARRIAGE_RETURN));
  for (char32_t c = U' '; c <= U'~'; ++c) Set(c, DeskTypes(desk, c));
}

void DeskTranslation::Set(char32_t readerCharacter, const DeskOutcome& outcome) {
  typed_[readerCharacter] = outcome;
  const char32_t arrives = outcome.kind == DeskTyping::DeadKey ? outcome.deadMark : outcome.typed;
  // emplace keeps the first entry for an arrival; Enter is set first, then ' ' to '~' in order, so
  // when two characters arrive alike the earlier one is meant.
  if (arrives != 0) meant_.emplace(arrives, readerCharacter);
}

DeskOutcome DeskTranslation::Typed(char32_t readerCharacter) const {
  const auto found = typed_.find(readerCharacter);
  if (found != typed_.end()) return found->second;
  DeskOutcome same;
  if (fromLayout_) {
    same.kind = DeskTyping::NoReaderKey;  // the layout's table holds every character the reader has a key for
    return same;
  }
  same.typed = readerCharacter;
  return same;
}

std::optional<char32_t> DeskTranslation::ReaderCharacterFor(char32_t arrived) const {
  if (typed_.empty()) return arrived;
  const auto found = meant_.find(arrived);
  if (found == meant_.end()) return std::nullopt;
  return found->second;
}

char32_t MeantCharacter(const KeyArrival& arrival, const DeskTranslation& desk) {
  std::optional<char32_t> meant;
  if (arrival.key) meant = ReaderCharacterOf(*arrival.key);
  if (!meant && arrival.character != 0) meant = desk.ReaderCharacterFor(arrival.character);
  const char32_t c = meant.value_or(arrival.character);
  return c == U'\n' ? CARRIAGE_RETURN : c;
}

}  // namespace cardsetup
