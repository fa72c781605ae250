/*
 * Turns key arrivals into the distinct layout slips they show, then into one settings message
 * about them. FindLayoutSlips sets the character the reader means for each arrival's key against
 * what the desk delivered. LayoutSlipText then names the first slip it is allowed to show, keeping
 * letters and digits out of the message unless they are shown.
 */
#include "typing/layout_slips.h"

#include <QtGlobal>
#include <algorithm>

#include "typing/card_numbers.h"
#include "typing/keyboard_layout.h"
#include "typing/reader_output.h"
#include "typing/typing_text.h"

namespace cardsetup {
namespace {


// A carriage return and the line feed a desk may hand over for Enter are the same key's doing.
bool Same(char32_t meant, char32_t arrived) { return meant == arrived || (meant == CARRIAGE_RETURN && arrived == U'\n'); }

}  // namespace

LayoutSlips FindLayoutSlips(const KeyArrivals& arrivals) {
  LayoutSlips slips;
  for (const KeyArrival& arrival : arrivals) {
    // An arrival without its key cannot be set against a meant character, so it is passed over.
    if (!arrival.key) continue;
    const std::optional<char32_t> meant = ReaderCharacterOf(*arrival.key);
    // A key with no meant character is skipped as well. Same lets a line feed stand for a meant
    // carriage return, so Enter is not counted as a slip.
    if (!meant || Same(*meant, arrival.character)) continue;
    const LayoutSlip slip{*meant, arrival.character};
    // A linear search keeps each meant/arrived pair once, in the order it first came.
    const bool known = std::any_of(slips.begin(), slips.end(),
                                   [&](const LayoutSlip& s) { return s.meant == slip.meant && s.arrived == slip.arrived; });
    if (!known) slips.push_back(slip);
  }
  return slips;
}

SettingsText LayoutSlipText(const LayoutSlips& slips, bool shown) {
  if (slips.empty()) return {};
  const auto telling = std::find_if(slips.begin(), slips.end(), [shown](const LayoutSlip& slip) {
    return shown || (!MaskedWhenHidden(slip.meant) && !MaskedWhenHidden(slip.arrived));
  });
  // Every slip involves a masked character and none may be shown, so the message names no
  // character at all.
  if (telling == slips.end()) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings",
                              "This desk's keyboard layout is not the one the reader types for: letters or digits arrived changed"),
            {}};
  }
  // An arrived value of 0 marks a dead key, which has no character to name.
  if (telling->arrived == 0) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings",
                              "This desk's keyboard layout is not the one the reader types for: %1 arrived as nothing (a dead key)"),
            {CharacterShown(telling->meant)}};
  }
  return {QT_TRANSLATE_NOOP("cardsetup::settings", "This desk's keyboard layout is not the one the reader types for: %1 arrived as %2"),
          {CharacterShown(telling->meant), CharacterShown(telling->arrived)}};
}

}  // namespace cardsetup
