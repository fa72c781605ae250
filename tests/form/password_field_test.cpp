// The reading password takes 12 hex digits or nothing, while memory reading collects it: anything
// else stops "Set Device" and "Save Settings to file" with the field's message, before the reader
// or the file is touched.
#include <array>
#include <optional>

#include "reader_form_fixture.h"
#include "settings/settings_file_reader.h"

namespace cardsetup::testing {
namespace {

using Password = std::array<std::uint8_t, PASSWORD_SIZE>;

const QString PASSWORD_MESSAGE = QStringLiteral("Password: please enter 12 hex digits.");

Password PasswordIn(const SettingsRecord& r) {
  const auto block = Unseal(r);
  Password password{};
  std::copy_n(block.begin(), PASSWORD_SIZE, password.begin());
  return password;
}

struct Case {
  const char* what;
  QString typed;
  QString shown;                 // what the field holds once typed
  std::optional<Password> sent;  // the password sent and saved; none when refused
};

TEST(PasswordField, TakesTwelveHexDigitsOrNothingWhileMemoryReadingCollectsIt) {
  const Password blanks = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
  const Case cases[] = {
      {"4 digits", "1234", "1234", std::nullopt},
      {"13 characters: the field takes 12", "0123456789ABC", "0123456789AB", Password{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
      {"not a hex digit", "12345678901G", "12345678901G", std::nullopt},
      {"a blank among the digits", "123456 89ABC", "123456 89ABC", std::nullopt},
      {"12 hex digits in lower case", "abcdef012345", "abcdef012345", Password{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}},
      {"empty: six blanks, as always", "", "", blanks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormRig rig;
    rig.Click(ID_MEMORY_AUTO_READ);
    rig.Type(ID_PASSWORD, c.typed);
    ASSERT_EQ(rig.Text(ID_PASSWORD), c.shown);
    rig.Type(ID_INFO, QStringLiteral("before"));

    rig.Click(ID_SET_DEVICE);
    rig.Click(ID_SAVE_SETTINGS);
    const SettingsFileContents saved = ReadSettingsFile(rig.SettingsPath());
    if (!c.sent) {
      EXPECT_EQ(rig.messages, QStringList(2, PASSWORD_MESSAGE));
      EXPECT_EQ(rig.form.focusWidget(), rig.Edit(ID_PASSWORD));
      EXPECT_EQ(rig.Edit(ID_PASSWORD)->selectedText(), c.shown);
      EXPECT_EQ(rig.Info(), QStringLiteral("before"));
      EXPECT_EQ(rig.reader.opens(), 0);
      EXPECT_FALSE(saved.record.has_value());
      continue;
    }
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
    ASSERT_TRUE(rig.reader.model().lastReceivedRecord.has_value());
    EXPECT_EQ(PasswordIn(*rig.reader.model().lastReceivedRecord), *c.sent);
    ASSERT_TRUE(saved.record.has_value()) << saved.error;
    EXPECT_EQ(PasswordIn(*saved.record), *c.sent);
  }
}

// In UID mode the password is not collected, so what its field holds stops nothing: a read of a
// reader in UID mode leaves a short password typed before in the field.
TEST(PasswordField, IsNotLookedAtInUidMode) {
  FormRig rig;
  rig.Click(ID_MEMORY_AUTO_READ);
  rig.Type(ID_PASSWORD, QStringLiteral("1234"));
  ASSERT_TRUE(rig.reader.model().record.has(offset::FLAGS_B, flags_b::UID_AUTO_READ));
  rig.Click(ID_GET_SETTINGS);
  ASSERT_TRUE(rig.Button(ID_UID_AUTO_READ)->isChecked());
  ASSERT_EQ(rig.Text(ID_PASSWORD), QStringLiteral("1234"));

  rig.Click(ID_SET_DEVICE);
  EXPECT_EQ(rig.Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  rig.Click(ID_SAVE_SETTINGS);
  EXPECT_EQ(rig.Info(), QString::fromLatin1(info_text::SAVED));
  EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
}

}  // namespace
}  // namespace cardsetup::testing
