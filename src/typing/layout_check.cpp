#include "typing/layout_check.h"

#include <algorithm>
#include <string_view>

namespace cardsetup {
namespace {

using enum SettingId;

// What the data of a track usually holds besides letters and digits: the separators of track 1
// ('^'), the name's ('/', ' ', '.', '-', '\'') and of tracks 2 and 3 ('='). A sentinel among them
// would cut a track short.
constexpr std::u32string_view kTrackData = U"^/ .-'=";

// The sentinels a reader is usually set to, then the rest of what a US keyboard types without
// letters and digits, in the order they are suggested.
constexpr std::u32string_view kCandidates = U"%;?!$#&*+:<>@|~`{}[]_\\\"";

bool IsStart(SettingId id) {
  return id == Track1StartSentinel || id == Track2StartSentinel || id == Track3StartSentinel || id == RfidStartSentinel;
}

// The sentinels of the other end (start for an end sentinel and the other way round) in use.
std::vector<char32_t> OtherEndSentinels(const ReaderOutput& output, SettingId sentinel) {
  std::vector<char32_t> others;
  const bool start = IsStart(sentinel);
  for (const ReaderCharacter& c : CharactersTyped(output)) {
    if (c.use == CharacterUse::Sentinel && c.setting && IsStart(*c.setting) != start) others.push_back(c.character);
  }
  return others;
}

}  // namespace

std::vector<CheckedCharacter> LayoutCheck::Differing() const {
  std::vector<CheckedCharacter> differing;
  std::copy_if(characters.begin(), characters.end(), std::back_inserter(differing),
               [](const CheckedCharacter& c) { return c.outcome.Differs(); });
  return differing;
}

std::vector<char32_t> SentinelsKeptBy(const DeskTranslation& desk, const ReaderOutput& output, SettingId sentinel, std::size_t most) {
  const std::vector<char32_t> others = OtherEndSentinels(output, sentinel);
  std::vector<char32_t> kept;
  for (const char32_t c : kCandidates) {
    if (kept.size() >= most) break;
    if (kTrackData.find(c) != std::u32string_view::npos) continue;
    if (std::find(others.begin(), others.end(), c) != others.end()) continue;
    if (desk.Typed(c).kind == DeskTyping::Same) kept.push_back(c);
  }
  return kept;
}

LayoutCheck CheckLayout(const ReaderOutput& output, const KeyboardLayout& desk) {
  LayoutCheck check;
  check.layout = desk.Name();
  const DeskTranslation translation(desk);
  for (const ReaderCharacter& use : CharactersTyped(output)) {
    auto known = std::find_if(check.characters.begin(), check.characters.end(),
                              [&](const CheckedCharacter& c) { return c.character == use.character; });
    if (known == check.characters.end()) {
      check.characters.push_back({use.character, {}, DeskTypes(desk, use.character)});
      known = std::prev(check.characters.end());
    }
    known->uses.push_back(use);
    if (use.use == CharacterUse::Sentinel && use.setting && known->outcome.Differs()) {
      check.suggestions.push_back({*use.setting, use.character, SentinelsKeptBy(translation, output, *use.setting)});
    }
  }
  return check;
}

}  // namespace cardsetup
