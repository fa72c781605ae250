// The layout check against the xkb-data on this machine: the US layout types every key as the
// reader means it, German and French do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "typing/known_layouts.h"
#include "typing/layout_check.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

using enum SettingId;
using typing_testing::FactoryWith;

// Reports a failed load as a non-fatal failure and returns null, so every caller must ASSERT
// before dereferencing. The name must parse, because Parse's optional is dereferenced unchecked.
std::unique_ptr<KeyboardLayout> Layout(const char* name) {
  std::string error;
  auto layout = KeyboardLayout::Load(*LayoutName::Parse(name), &error);
  EXPECT_NE(layout, nullptr) << error;
  return layout;
}

// Linear search for the first entry with that character; null means it is not among the differing
// ones.
const CheckedCharacter* Find(const std::vector<CheckedCharacter>& characters, char32_t c) {
  const auto found = std::find_if(characters.begin(), characters.end(), [&](const CheckedCharacter& x) { return x.character == c; });
  return found == characters.end() ? nullptr : &*found;
}

// With factory settings on the US layout, nothing differs and no sentinel replacement is offered.
TEST(LayoutCheck, FindsNothingDifferentOnTheReadersOwnLayout) {
  const auto us = Layout("us");
  ASSERT_NE(us, nullptr);
  const LayoutCheck check = CheckLayout(ReaderOutputOf(MakeFactoryDefaults()), *us);
  // More than 60 checked characters shows the check covers the whole set the reader types, not
  // just the sentinels.
  EXPECT_GT(check.characters.size(), 60u) << "sentinels, carriage return, track data and tag digits";
  EXPECT_TRUE(check.Differing().empty());
  EXPECT_TRUE(check.suggestions.empty());
}

// What xkb-data's German layout has on the keys the reader presses.
TEST(LayoutCheck, NamesWhatTheGermanLayoutTypesForTheReadersKeys) {
  const auto de = Layout("de");
  ASSERT_NE(de, nullptr);
  const LayoutCheck check = CheckLayout(ReaderOutputOf(MakeFactoryDefaults()), *de);
  const std::vector<CheckedCharacter> differing = check.Differing();

  // Each row gives a reader character, how the German desk handles its key, and what arrives
  // instead; Y and Z swap places on this layout.
  const struct {
    char32_t reader;
    DeskTyping kind;
    char32_t typed;
  } expected[] = {
      {U';', DeskTyping::Other, U'\u00F6'},  // ö, on the key right of L
      {U'?', DeskTyping::Other, U'_'},       // Shift and the key left of right Shift
      {U'^', DeskTyping::Other, U'&'},       // Shift 6
      {U'/', DeskTyping::Other, U'-'},
      {U'Y', DeskTyping::Other, U'Z'},
      {U'Z', DeskTyping::Other, U'Y'},
  };
  for (const auto& e : expected) {
    const CheckedCharacter* found = Find(differing, e.reader);
    ASSERT_NE(found, nullptr) << static_cast<char>(e.reader);
    EXPECT_EQ(found->outcome.kind, e.kind);
    EXPECT_EQ(found->outcome.typed, e.typed);
  }
  // '=' sits on a dead acute key there, so nothing arrives on its own; the outcome carries the
  // keysym name and the accent a lone press leaves.
  const CheckedCharacter* equals = Find(differing, U'=');
  ASSERT_NE(equals, nullptr);
  EXPECT_EQ(equals->outcome.kind, DeskTyping::DeadKey);
  EXPECT_EQ(equals->outcome.symbol, "dead_acute");
  EXPECT_EQ(equals->outcome.deadMark, U'\u00B4');
  // These come out the same on both layouts and so must be absent from the differing list.
  for (const char32_t same : {U'%', U'\r', U'4', U'B'}) EXPECT_EQ(Find(differing, same), nullptr) << static_cast<char>(same);

  // ';' starts tracks 2 and 3: each gets characters the layout keeps, none of them an end sentinel.
  const auto suggestion = std::find_if(check.suggestions.begin(), check.suggestions.end(),
                                       [](const SentinelSuggestion& s) { return s.setting == Track2StartSentinel; });
  // Only track 2's replacements are checked, in order; the loop then holds every suggestion to ';'
  // or '?' and every replacement to one the German desk types unchanged.
  ASSERT_NE(suggestion, check.suggestions.end());
  EXPECT_EQ(suggestion->instead, (std::vector<char32_t>{U'%', U'!', U'$'}));
  for (const SentinelSuggestion& s : check.suggestions) {
    EXPECT_TRUE(s.current == U';' || s.current == U'?') << static_cast<char>(s.current);
    for (const char32_t c : s.instead) EXPECT_EQ(DeskTypes(*de, c).kind, DeskTyping::Same);
  }
}

// French digits need Shift, so an unshifted '1' arrives as '&'; '[' lands on a dead circumflex
// key, and carriage return still matches.
TEST(LayoutCheck, NamesTheFrenchDigitsAndDeadCircumflex) {
  const auto fr = Layout("fr");
  ASSERT_NE(fr, nullptr);
  const std::vector<CheckedCharacter> differing = CheckLayout(ReaderOutputOf(MakeFactoryDefaults()), *fr).Differing();
  const CheckedCharacter* one = Find(differing, U'1');
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->outcome.typed, U'&');
  const CheckedCharacter* bracket = Find(differing, U'[');
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(bracket->outcome.kind, DeskTyping::DeadKey);
  EXPECT_EQ(bracket->outcome.symbol, "dead_circumflex");
  EXPECT_EQ(Find(differing, U'\r'), nullptr);
}

// A start sentinel of 0xE9 has no reader key at all, so even the US layout reports it, as
// NoReaderKey rather than as a layout difference.
TEST(LayoutCheck, NamesASentinelTheReaderHasNoKeyFor) {
  const auto us = Layout("us");
  ASSERT_NE(us, nullptr);
  const LayoutCheck check = CheckLayout(ReaderOutputOf(FactoryWith({{Track1StartSentinel, 0xE9}})), *us);
  const std::vector<CheckedCharacter> differing = check.Differing();
  const CheckedCharacter* accented = Find(differing, U'\u00E9');
  ASSERT_NE(accented, nullptr);
  EXPECT_EQ(accented->outcome.kind, DeskTyping::NoReaderKey);
}

// DeskTranslation maps arrived characters back to the ones the reader meant, including a dead
// key's lone accent, and leaves matching characters as they are.
TEST(LayoutCheck, ReadsBackWhatADeskTypedAsTheReadersCharacters) {
  const auto de = Layout("de");
  ASSERT_NE(de, nullptr);
  const DeskTranslation desk(*de);
  EXPECT_EQ(desk.ReaderCharacterFor(U'\u00F6'), U';');
  EXPECT_EQ(desk.ReaderCharacterFor(U'_'), U'?');
  EXPECT_EQ(desk.ReaderCharacterFor(U'\u00B4'), U'=') << "a dead key's accent arriving on its own";
  EXPECT_EQ(desk.ReaderCharacterFor(U'4'), U'4');
}

// Both "layout(variant)" and "layout:variant" parse, while a trailing colon or an empty name gives
// no value; loading an unknown layout returns null and names it in the error.
TEST(KnownLayouts, ListLayoutsAndVariantsOfXkbData) {
  EXPECT_TRUE(IsKnownLayout({"us", ""}));
  EXPECT_TRUE(IsKnownLayout({"de", "nodeadkeys"}));
  EXPECT_TRUE(IsKnownLayout({"tr", ""}));
  EXPECT_FALSE(IsKnownLayout({"xx", ""}));
  std::string error;
  EXPECT_EQ(KeyboardLayout::Load({"xx", ""}, &error), nullptr);
  EXPECT_NE(error.find("xx"), std::string::npos) << error;
  EXPECT_EQ(LayoutName::Parse("de(nodeadkeys)"), (LayoutName{"de", "nodeadkeys"}));
  EXPECT_EQ(LayoutName::Parse("de:nodeadkeys"), (LayoutName{"de", "nodeadkeys"}));
  EXPECT_FALSE(LayoutName::Parse("de:").has_value());
  EXPECT_FALSE(LayoutName::Parse("").has_value());
}

}  // namespace
}  // namespace cardsetup
