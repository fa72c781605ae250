// "Open Settings..." and "Save Settings As Profile..." from the form's context menu, with the file
// dialog answered by the test: a profile opened is sent back byte for byte, a "Card setup.txt"
// leaves the settings it does not carry as the form had them, a file that cannot be used leaves the
// form alone, and a saved profile opens to what was saved.
#include "form/profile_menu.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>

#include "form/record_mapping.h"
#include "reader_form_fixture.h"
#include "settings/password_seal.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "settings/settings_file.h"
#include "settings/settings_file_kind.h"
#include "session/working_record.h"
#include "text/translation.h"

namespace cardsetup::testing {
namespace {

// Binary mode writes the text byte for byte, with no newline translation, and truncates any file
// already at the path.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record keeping the record rules that reads card memory, with its password sealed under a key
// that is not ours and spare bits set.
SettingsRecord ForeignRecord() {
  // Built on the sealed factory record, with memory reading chosen over UID reading and numbers
  // away from the defaults, so an opened copy is easy to tell apart on the form.
  SettingsRecord r = SealedFactoryDefaults(TestKeys());
  SetValue(r, SettingOf(SettingId::RfidAutoRead), 1);
  SetValue(r, SettingOf(SettingId::UidAutoRead), 0);
  SetValue(r, SettingOf(SettingId::MemoryAutoRead), 1);
  SetValue(r, SettingOf(SettingId::KeyDiversify), 1);
  SetValue(r, SettingOf(SettingId::StartBlock), 4);
  SetValue(r, SettingOf(SettingId::CharacterDelay), 9);
  SetValue(r, SettingOf(SettingId::OutputLength), 61);
  // Each byte gets 0x5A only where SpareMask marks spare bits, so no setting changes. For example,
  // a byte whose spare mask is 0xF0 gains 0x50.
  for (std::size_t i = 0; i < r.bytes.size(); ++i) r[i] |= SpareMask()[i] & 0x5A;
  const std::uint8_t plain[PASSWORD_SIZE] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  std::copy_n(plain, PASSWORD_SIZE, r.data() + offset::PASSWORD);
  // Only the device key differs from TestKeys, so the password sealed here cannot be opened under
  // our keys, as the first test asserts with NotOpened.
  SealKeys theirs = TestKeys();
  theirs.deviceKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  SealPassword(r, theirs);
  return r;
}

class ProfileMenuTest : public FormFixture {
 protected:
  // The file dialog is replaced by a lambda that records why it was asked and answers with
  // whatever path Choose last stored in answer.
  ProfileMenuTest() : menu(form, actions) {
    menu.SetFileDialog([this](QWidget*, ProfileMenu::Purpose purpose) {
      asked.push_back(purpose);
      return answer;
    });
  }

  std::string PathOf(const char* name) const { return (folder.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }

  // Chooses a menu item with the dialog answering `path`.
  void Choose(QAction* item, const std::string& path) {
    // Must be set before the trigger, because the dialog lambda reads answer while the item runs.
    answer = QString::fromStdString(path);
    item->trigger();
  }

  // Every setting as the form's controls show it: check states and field texts, by control.
  std::map<int, QString> Shown() const {
    // Keyed by control id: a line edit gives its text, a button gives "on" or "off". A control
    // that is neither gets no entry.
    std::map<int, QString> shown;
    for (const Setting& setting : SettingTable()) {
      QWidget* control = form.GetDlgItem(setting.control);
      if (auto* edit = qobject_cast<QLineEdit*>(control)) shown[setting.control] = edit->text();
      if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shown[setting.control] = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
      }
    }
    return shown;
  }

  // The record "Set Device" sends now, as the virtual reader receives it.
  SettingsRecord Sent() {
    // Cleared first so that a record left from an earlier send cannot satisfy the check. value_or
    // yields an empty record when nothing was sent, so the comparison fails instead of throwing.
    reader.model().lastReceivedRecord.reset();
    Click(ID_SET_DEVICE);
    EXPECT_TRUE(reader.model().lastReceivedRecord.has_value()) << "nothing was sent";
    return reader.model().lastReceivedRecord.value_or(SettingsRecord{});
  }

  ProfileMenu menu;
  QString answer;
  // Every purpose the dialog was asked for, in order, so a test can check that one item opened
  // exactly one dialog of its kind.
  std::vector<ProfileMenu::Purpose> asked;
};

TEST_F(ProfileMenuTest, AnOpenedProfileIsSentByteForByte) {
  const SettingsRecord profile = ForeignRecord();
  // The three preconditions: the record obeys the rules, its password is sealed under a foreign
  // key, and it was saved as a profile.
  ASSERT_TRUE(SettingsOutsideRules(profile).empty());
  ASSERT_EQ(PasswordShownFor(profile, TestKeys()), PasswordShown::NotOpened);
  ASSERT_EQ(SaveProfile(profile, PathOf("foreign.json")).result, SaveResult::Saved);

  Choose(menu.openItem(), PathOf("foreign.json"));

  ASSERT_EQ(asked, std::vector<ProfileMenu::Purpose>{ProfileMenu::Purpose::Open});
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  EXPECT_TRUE(Info().contains(QStringLiteral("foreign.json"))) << Info().toStdString();
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("9"));
  EXPECT_EQ(Text(ID_OUT_LENGTH), QStringLiteral("61"));
  EXPECT_TRUE(Button(ID_MEMORY_AUTO_READ)->isChecked());
  // The record sent matches the saved profile in full, including spare bits and the password
  // sealed under the foreign key.
  EXPECT_EQ(Sent(), profile);
}

TEST_F(ProfileMenuTest, ACardSetupFileKeepsTheSettingsItDoesNotCarry) {
  // The form first: the six settings a "Card setup.txt" leaves out, each away from the file's 0.
  SetChecked(ID_MAG_AUTO_READ, true);
  SetChecked(ID_RFID_AUTO_READ, true);
  SetChecked(ID_MEMORY_AUTO_READ, true);
  // Together with the three reading check boxes above and the output length below, these cover the
  // settings a card setup file does not carry, each set away from the file's 0.
  for (int id : {ID_OUTPUT_CHAR, ID_ENCRYPTED, ID_REVERSE_OUTPUT, ID_DEC_OUTPUT, ID_KEY_DIVERSIFY}) SetChecked(id, true);
  Type(ID_OUT_LENGTH, QStringLiteral("77"));
  const std::map<int, QString> before = Shown();

  SettingsRecord file = SealedFactoryDefaults(TestKeys());
  SetValue(file, SettingOf(SettingId::MagCardAutoRead), 1);
  SetValue(file, SettingOf(SettingId::RfidAutoRead), 1);
  SetValue(file, SettingOf(SettingId::UidAutoRead), 0);
  SetValue(file, SettingOf(SettingId::MemoryAutoRead), 1);
  SetValue(file, SettingOf(SettingId::CharacterDelay), 12);
  SetValue(file, SettingOf(SettingId::Track1StartSentinel), '!');
  SetValue(file, SettingOf(SettingId::Track2), 0);
  // Every setting the file does not carry is zeroed, so if one were taken from the file it would
  // show 0 instead of the form's value.
  for (const Setting& setting : SettingTable()) {
    if (!setting.inSettingsFile) SetValue(file, setting, 0);
  }
  ASSERT_EQ(WriteSettingsFile(file, PathOf("Card setup.txt")), SaveResult::Saved);

  Choose(menu.openItem(), PathOf("Card setup.txt"));

  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  const std::map<int, QString> after = Shown();
  // Each setting the file leaves out must keep the form's value, and the information line must
  // name its label and say "kept".
  for (const Setting& setting : SettingTable()) {
    if (setting.inSettingsFile) continue;
    EXPECT_EQ(after.at(setting.control), before.at(setting.control)) << setting.name;
    EXPECT_TRUE(Info().contains(QString::fromLatin1(setting.label))) << setting.label << ": " << Info().toStdString();
  }
  EXPECT_TRUE(Info().contains(QStringLiteral("kept"))) << Info().toStdString();
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("12"));
  EXPECT_EQ(Text(ID_TRACK1_SS), QStringLiteral("!"));
  EXPECT_FALSE(Button(ID_TRACK2)->isChecked());
  // What goes to the reader: the file's settings, the six as the form had them.
  const SettingsRecord sent = Sent();
  for (const Setting& setting : SettingTable()) {
    // Sealed settings are skipped. Every other setting is expected from the file when the file
    // carries it, otherwise 77 for output length and 1 for the rest, as the form was set above.
    if (setting.kind == SettingKind::Sealed) continue;
    const std::uint8_t expected = setting.inSettingsFile ? ValueOf(file, setting)
                                  : setting.id == SettingId::OutputLength ? 77 : 1;
    EXPECT_EQ(ValueOf(sent, setting), expected) << setting.name;
  }
}

// The read leaves ForeignRecord kept, so the record sent after opening the file must keep the
// reader's spare bits while taking the file's character delay of 12.
TEST_F(ProfileMenuTest, ACardSetupFileOpenedAfterAReadKeepsTheReadersSpareBits) {
  reader.model().record = ForeignRecord();
  Click(ID_GET_SETTINGS);
  SettingsRecord file = SealedFactoryDefaults(TestKeys());
  SetValue(file, SettingOf(SettingId::CharacterDelay), 12);
  ASSERT_EQ(WriteSettingsFile(file, PathOf("Card setup.txt")), SaveResult::Saved);

  Choose(menu.openItem(), PathOf("Card setup.txt"));

  ASSERT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  const SettingsRecord sent = Sent();
  EXPECT_EQ(SpareBits(sent), SpareBits(ForeignRecord()));
  EXPECT_EQ(ValueOf(sent, SettingOf(SettingId::CharacterDelay)), 12);
}

TEST_F(ProfileMenuTest, AFileThatCannotBeUsedLeavesTheFormAlone) {
  std::string wrongMember = ProfileText(ForeignRecord());
  // An unknown member is put just after the first brace, so the text stays well-formed JSON but
  // holds a member that is no setting.
  wrongMember.insert(wrongMember.find('{') + 1, "\n    \"notASetting\": 1,");
  std::string badCheckByte = SettingsFileText(SealedFactoryDefaults(TestKeys()));
  // Changes the last character of the file text: '0' becomes '1', anything else becomes '0'.
  badCheckByte[badCheckByte.size() - 1] = badCheckByte.back() == '0' ? '1' : '0';
  const struct {
    const char* name;
    std::string text;  // none: the file does not exist
    bool exists;
  } cases[] = {
      {"missing.json", "", false},
      {"member.json", wrongMember, true},
      {"truncated.json", "{ \"profileVersion\": 2,", true},
      {"Card setup.txt", badCheckByte, true},
      {"empty.txt", "", true},
      {"notes.txt", "Reader settings, as a note:\n" + std::string(80, '-') + "\n", true},
      {"large.json", "{" + std::string(MOST_SETTINGS_FILE_BYTES, ' ') + "}", true},
  };
  // A typed character delay and the word "before" on the information line make any change the
  // failed open might leave visible.
  Type(ID_CHAR_DELAY, QStringLiteral("5"));
  form.SetInfo(QStringLiteral("before"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exists) WriteText(PathOf(c.name), c.text);
    const std::map<int, QString> before = Shown();
    // Captured per case so the check below sees whether this open alone changed password keeping.
    const bool keptPassword = actions.working().keepsReadPassword();
    messages.clear();

    Choose(menu.openItem(), PathOf(c.name));

    // Exactly one message, naming the file. The controls, the information line, the kept record
    // and password keeping all stay as they were.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.name))) << messages[0].toStdString();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Info(), QStringLiteral("before"));
    EXPECT_FALSE(actions.working().kept().has_value());
    EXPECT_EQ(actions.working().keepsReadPassword(), keptPassword);
  }
}

TEST_F(ProfileMenuTest, WhatIsWrongWithAProfileIsSaidInTheUsersLanguage) {
  const Translation chinese{QLocale(QStringLiteral("zh_CN"))};
  const std::string path = PathOf("truncated.json");
  // This text is 22 characters long, so character 23 in the expected message is the first one past
  // its end, where the unclosed object is reported.
  WriteText(path, "{ \"profileVersion\": 2,");

  Choose(menu.openItem(), path);

  ASSERT_EQ(messages.size(), 1);
  // The message is expected in Chinese while chinese is in scope; the file's path fills %1.
  EXPECT_EQ(messages[0], QString::fromUtf8("%1 不是有效的配置档案：配置档案有误：对象未结束（第 23 个字符）")
                             .arg(QString::fromStdString(path)));
}

TEST_F(ProfileMenuTest, ASavedProfileOpensToWhatWasSaved) {
  reader.model().record = ForeignRecord();
  Click(ID_GET_SETTINGS);
  Type(ID_CHAR_DELAY, QStringLiteral("7"));
  const std::string path = PathOf("saved.json");

  Choose(menu.saveItem(), path);

  ASSERT_EQ(asked, std::vector<ProfileMenu::Purpose>{ProfileMenu::Purpose::Save});
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  const ProfileContents saved = ParseProfile(ReadText(path));
  ASSERT_TRUE(saved.record.has_value());
  SettingsRecord expected = ForeignRecord();
  // The saved record is the read one with only the character delay byte changed to the typed 7.
  expected[offset::CHAR_DELAY] = 7;
  EXPECT_EQ(*saved.record, expected);  // the spare bits and the foreign password as read

  // Something else on the form and kept from the reader, then the profile again.
  Type(ID_CHAR_DELAY, QStringLiteral("3"));
  // The form and the kept record are both moved away from the profile, so the reopened profile has
  // to replace both: the field shows 7 again and the sent record equals the saved one.
  reader.model().record = SealedFactoryDefaults(TestKeys());
  Click(ID_GET_SETTINGS);
  Choose(menu.openItem(), path);

  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("7"));
  EXPECT_EQ(Sent(), expected);
}

// A profile saved through a link goes to the file the link names, and the information line names
// that file; a link others could have put there is refused, saying why in the user's language.
TEST_F(ProfileMenuTest, ASaveThroughALinkNamesTheFileOrSaysWhyItWasRefused) {
  namespace fs = std::filesystem;
  // PathOf(".") names the temporary folder itself; lexically_normal below drops the "./" from the
  // link paths.
  const fs::path base(PathOf("."));
  const std::string target = PathOf("kept.json");
  WriteText(target, "earlier");
  fs::create_directory(base / "own");
  fs::create_directory(base / "shared");
  // 0777 lets every user read, write and enter the shared folder, so its link is one others could
  // have placed. The own folder keeps the permissions it was created with.
  fs::permissions(base / "shared", fs::perms(0777));
  const std::string ownLink = (base / "own" / "p.json").lexically_normal().string();
  const std::string sharedLink = (base / "shared" / "p.json").lexically_normal().string();
  // Both links point at the one target file, which starts as "earlier" so an overwrite can be
  // detected.
  fs::create_symlink(target, ownLink);
  fs::create_symlink(target, sharedLink);

  struct Case {
    const char* what;
    const char* locale;
    std::string link;
    QString message;  // empty: saved
  };
  const Case cases[] = {
      {"link in a folder everyone can write to", "en_US", sharedLink,
       QStringLiteral("Cannot save %1: %1 is a symbolic link in a folder other users can write to; it is not followed")},
      {"the same in Chinese", "zh_CN", sharedLink,
       QString::fromUtf8("无法保存 %1：%1 是位于其他用户可写文件夹中的符号链接；不跟随该链接")},
      {"link in the user's own folder", "en_US", ownLink, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Translation language{QLocale(QString::fromLatin1(c.locale))};
    messages.clear();
    form.SetInfo(QStringLiteral("before"));

    Choose(menu.saveItem(), c.link);

    // Whether the save is refused or not, the link remains a link and is not replaced by a file.
    EXPECT_TRUE(fs::is_symlink(c.link));
    if (!c.message.isEmpty()) {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_EQ(messages[0], c.message.arg(QString::fromStdString(c.link)));
      // A refusal leaves the information line untouched and the target's content as it was.
      EXPECT_EQ(Info(), QStringLiteral("before"));
      EXPECT_EQ(ReadText(target), "earlier");
      continue;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // The information line names the resolved target, not the link, and the target now parses as a
    // profile.
    EXPECT_EQ(Info(), QStringLiteral("Saved %1").arg(QString::fromStdString(fs::canonical(target).string())));
    EXPECT_TRUE(ParseProfile(ReadText(target)).record.has_value());
  }
}

TEST_F(ProfileMenuTest, TheItemsAreDisabledWhileAnExchangeRuns) {
  EXPECT_TRUE(form.ContextMenu()->actions().contains(menu.openItem()));
  EXPECT_TRUE(form.ContextMenu()->actions().contains(menu.saveItem()));
  // Holds the first reader so that the read clicked next stays in progress until Release.
  late.Hold();
  QTest::mouseClick(Button(ID_GET_SETTINGS), Qt::LeftButton);
  ASSERT_TRUE(late.WaitUntilHeld());
  // Emitting aboutToShow runs whatever the menu runs before it appears, which is where the items
  // must turn disabled.
  emit form.ContextMenu()->aboutToShow();
  EXPECT_FALSE(menu.openItem()->isEnabled());
  EXPECT_FALSE(menu.saveItem()->isEnabled());
  WriteText(PathOf("any.json"), ProfileText(ForeignRecord()));
  // Calling Open directly is refused too while the exchange runs, not just the menu items.
  EXPECT_FALSE(menu.Open(QString::fromStdString(PathOf("any.json"))));
  late.Release();
  WaitForExchange();
  // After the exchange the items are enabled again without another aboutToShow.
  EXPECT_TRUE(menu.openItem()->isEnabled());
  EXPECT_TRUE(menu.saveItem()->isEnabled());
}

// What each filter of the "Open Settings" dialog lists, as the dialog applies it (the patterns it
// hands its file list, matched against each name), in either language.
TEST(ProfileMenuFilters, EachFilterListsItsKindOfFile) {
  // Filter 0 lists JSON profiles only, filter 1 only "Card setup.txt" in any letter case, and
  // filter 2 both.
  const struct {
    int filter;
    const char* file;
    bool listed;
  } cases[] = {
      {0, "fleet.json", true},     {0, "Card setup.txt", false}, {1, "Card setup.txt", true},
      {1, "card setup.txt", true}, {1, "fleet.json", false},     {1, "setup.txt", false},
      {1, "Card", false},          {2, "Card setup.txt", true},  {2, "fleet.json", true},
  };
  // "C" and "zh_CN" check that translated filter labels keep the same patterns.
  for (const char* language : {"C", "zh_CN"}) {
    SCOPED_TRACE(language);
    const Translation translation{QLocale(QString::fromLatin1(language))};
    QFileDialog dialog;
    // Qt's own dialog builds a QFileSystemModel child, which findChild reads below; a native
    // dialog would not provide one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(ProfileMenu::OpenFilter());
    const QStringList filters = dialog.nameFilters();
    ASSERT_EQ(filters.size(), 3) << ProfileMenu::OpenFilter().toStdString();
    // The name is quoted because a space would otherwise split it into the patterns "Card" and
    // "setup.txt", which the cases for those two names rule out.
    EXPECT_TRUE(filters[1].contains(QStringLiteral("\"Card setup.txt\""))) << filters[1].toStdString();
    const auto* list = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(list, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(filters[c.filter].toStdString() + " / " + c.file);
      // Selecting a filter hands its patterns to the file list; QDir::match then applies them to
      // the name as the list would.
      dialog.selectNameFilter(filters[c.filter]);
      ASSERT_EQ(dialog.selectedNameFilter(), filters[c.filter]);
      EXPECT_EQ(QDir::match(list->nameFilters(), QString::fromLatin1(c.file)), c.listed)
          << list->nameFilters().join(u' ').toStdString();
    }
  }
}

}  // namespace
}  // namespace cardsetup::testing
