// What the keys say about the desk's layout: a key whose character is not the one the US layout
// has on it, each pair once, and the words for the first, letters and digits left out unless shown.
#include <gtest/gtest.h>

#include <string>

#include "typing/keyboard_layout.h"
#include "typing/layout_slips.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

std::string English(const SettingsText& text) {
  return text.empty() ? std::string() : FilledText(text, [](const char* source) { return std::string(source); });
}

LayoutSlips SlipsOn(const char* layout, std::u32string_view typed) {
  const auto desk = KeyboardLayout::Load(*LayoutName::Parse(layout));
  EXPECT_NE(desk, nullptr) << layout;
  return desk ? FindLayoutSlips(typing_testing::TypedOn(*desk, typed)) : LayoutSlips();
}

TEST(LayoutSlips, AreTheKeysThatTypedOtherwiseEachOnce) {
  const LayoutSlips slips = SlipsOn("de", U";41=2?;\r");
  ASSERT_EQ(slips.size(), 3u);
  EXPECT_EQ(slips[0].meant, U';');
  EXPECT_EQ(slips[0].arrived, U'\u00F6');
  EXPECT_EQ(slips[1].meant, U'=');
  EXPECT_EQ(slips[1].arrived, U'\0');  // a dead key
  EXPECT_EQ(slips[2].meant, U'?');
  EXPECT_EQ(slips[2].arrived, U'_');

  EXPECT_TRUE(SlipsOn("us", U";41=2?;\r").empty());
  EXPECT_TRUE(FindLayoutSlips(ArrivalsOfText(U"\u00F641\u00B42_\r")).empty()) << "without keys nothing tells";
}

TEST(LayoutSlips, SayTheFirstThatShowsNoCardData) {
  struct Case {
    const char* layout;
    std::u32string typed;
    bool shown;
    std::string words;
  };
  const std::string lead = "This desk's keyboard layout is not the one the reader types for: ";
  const Case cases[] = {
      {"de", U";41?", false, lead + "';' arrived as '\u00F6'"},
      {"de", U"=4", false, lead + "'=' arrived as nothing (a dead key)"},
      // French digits need Shift: what arrives for them is no digit, and they stay hidden.
      {"fr", U"41", false, lead + "letters or digits arrived changed"},
      {"fr", U"41", true, lead + "'4' arrived as '''"},
      {"fr", U"41;?", false, lead + "'?' arrived as '\u00A7'"},  // ';' is the 'm' key there
      {"us", U";41?", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + typing_testing::Utf8(c.typed));
    EXPECT_EQ(English(LayoutSlipText(SlipsOn(c.layout, c.typed), c.shown)), c.words);
  }
}

}  // namespace
}  // namespace cardsetup
