// What held a plain password is zeroed where this program owns it, and a copy Qt still shares with
// another text is left to that text.
#include "settings/secret_wipe.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace cardsetup {
namespace {

TEST(WipeSecret, ZeroesBytesAndTheCharactersOfATextItOwns) {
  std::array<std::uint8_t, 6> bytes{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  WipeSecret(std::span(bytes));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{}));

  std::string text(40, 'A');  // longer than a string keeps in itself: its buffer outlives clear()
  const char* buffer = text.data();
  WipeSecret(text);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.data(), buffer);
  EXPECT_TRUE(std::all_of(buffer, buffer + 40, [](char c) { return c == '\0'; }));

  SecretString scoped;
  scoped.text = "A1B2C3D4E5F6";
  WipeSecret(scoped.text);
  EXPECT_TRUE(scoped.text.empty());
}

TEST(WipeSecret, ZeroesAQStringOnlyWhereNoOtherTextSharesIt) {
  QString shared = QString::fromLatin1("A1B2C3D4E5F6");
  const QString keeper = shared;  // a line edit's text, say
  WipeSecret(shared);
  EXPECT_TRUE(shared.isEmpty());
  EXPECT_EQ(keeper, QStringLiteral("A1B2C3D4E5F6"));  // not wiped under the other text's feet

  QString alone = keeper;
  alone.detach();
  const QChar* characters = alone.constData();
  WipeSecret(alone);
  EXPECT_TRUE(alone.isEmpty());
  ASSERT_EQ(alone.constData(), characters);  // the buffer is kept until `alone` goes
  EXPECT_TRUE(std::all_of(characters, characters + 12, [](QChar c) { return c.unicode() == 0; }));
}

}  // namespace
}  // namespace cardsetup
