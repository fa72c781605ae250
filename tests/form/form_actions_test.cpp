/*
 * Drives the settings form's buttons and fields, then checks what each action sent to the virtual
 * reader, wrote to the settings file and showed on the information line. Each test arranges the
 * reader's model (record, status, pacing, answer size), acts on the form, and then inspects the
 * reader's received record and its open and handle counts. Some tests build their own clock,
 * reader, link and FormActions on the same form and call Install, which sends the form's button
 * clicks to that set; the case loop then reads the counts from that reader.
 */
#include "form/form_actions.h"
#include "session/reader_exchange.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include <QImage>

#include "form_test_support.h"
#include "reader_form_fixture.h"
#include "link/reader_commands.h"
#include "session/reader_exchange.h"
#include "settings/des_block.h"
#include "settings/password_seal.h"
#include "settings/record_rules.h"
#include "settings/settings_file.h"

namespace cardsetup::testing {
namespace {

using FormActionsTest = FormFixture;

// Turns an info_text constant into the QString that Info() is compared against.
QString Q(const char* text) { return QString::fromLatin1(text); }

// Reads the whole file as raw bytes, so a saved file can be compared byte for byte. A file that
// cannot be opened gives an empty string, because the stream then yields nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unseals a sent record's 8-byte block. The first six bytes are the password. The last two must
// equal the test keys' seal filler, so a mismatch there fails the test even when the password
// bytes match.
std::array<std::uint8_t, 6> UnsealedPassword(const SettingsRecord& r) {
  const std::array<std::uint8_t, 8> block = Unseal(r);
  EXPECT_EQ(block[6], TestKeys().sealFiller[0]);
  EXPECT_EQ(block[7], TestKeys().sealFiller[1]);
  return {block[0], block[1], block[2], block[3], block[4], block[5]};
}

// The twelve typed hex characters C0FFEE123456 must reach the reader as the six bytes C0 FF EE 12
// 34 56 once unsealed. The number fields go in as their decimal values 8, 12 and 64.
TEST_F(FormActionsTest, SetDeviceSendsTheFormWithTheTypedPasswordSealed) {
  reader.model().pacingByte = 0x02;  // this reader wants paced output
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_PASSWORD, QStringLiteral("C0FFEE123456"));
  Type(ID_START_BLOCK, QStringLiteral("8"));
  Type(ID_CHAR_DELAY, QStringLiteral("12"));
  Type(ID_OUT_LENGTH, QStringLiteral("64"));

  Click(ID_SET_DEVICE);

  EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  const SettingsRecord& sent = *reader.model().lastReceivedRecord;
  EXPECT_EQ(UnsealedPassword(sent), (std::array<std::uint8_t, 6>{0xC0, 0xFF, 0xEE, 0x12, 0x34, 0x56}));
  EXPECT_EQ(sent[offset::START_BLOCK], 8);
  EXPECT_EQ(sent[offset::CHAR_DELAY], 12);
  EXPECT_EQ(sent[offset::OUTPUT_LENGTH], 64);
  EXPECT_TRUE(sent.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ));
  EXPECT_TRUE(link.pacingEnabled);                 // asked first, before the record went out
  EXPECT_EQ(reader.opens(), 2);                    // the pacing query, then one write
  EXPECT_EQ(reader.openHandles(), 0u);
  EXPECT_TRUE(Button(ID_SET_DEVICE)->isEnabled());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("C0FFEE123456"));  // the form keeps what was typed
}

// Set Default writes the sealed factory record and leaves the form alone. Only Get Settings then
// brings the factory values into the controls, apart from the password field.
TEST_F(FormActionsTest, SetDefaultThenGetSettingsShowsTheFactoryValues) {
  // A form that shows something else everywhere the factory record differs.
  for (int id : {ID_TRACK1, ID_TRACK2, ID_TRACK3}) SetChecked(id, false);
  Click(ID_CR_PACKAGE);
  Type(ID_CHAR_DELAY, QStringLiteral("9"));
  Type(ID_OUT_LENGTH, QStringLiteral("10"));
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_START_BLOCK, QStringLiteral("5"));
  Type(ID_BLOCK_COUNT, QStringLiteral("6"));
  Type(ID_PASSWORD, QStringLiteral("123456ABCDEF"));
  // Blanking the reader's record means the later equality with the sealed factory record can hold
  // only if Set Default wrote it.
  reader.model().record = SettingsRecord{};

  Click(ID_SET_DEFAULT);
  EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
  SettingsRecord sealedFactory = MakeFactoryDefaults();
  SealPassword(sealedFactory, TestKeys());
  EXPECT_EQ(reader.model().record, sealedFactory);
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("9"));  // "Set Default" leaves the form as it was

  Click(ID_GET_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::READ_SUCCESS));
  for (int id : {ID_TRACK1, ID_TRACK2, ID_TRACK3, ID_CR_PACKAGE, ID_UID_AUTO_READ}) {
    EXPECT_TRUE(Button(id)->isChecked()) << id;
  }
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("3"));
  // Start block and block count are shown four characters wide, so a zero reads 0000 rather than
  // 0.
  EXPECT_EQ(Text(ID_START_BLOCK), QStringLiteral("0000"));
  EXPECT_EQ(Text(ID_BLOCK_COUNT), QStringLiteral("0000"));
  EXPECT_EQ(Text(ID_TRACK3_SS), QStringLiteral(";"));
  EXPECT_EQ(Text(ID_OUT_LENGTH), QStringLiteral("32"));
  // The password field is not filled from the reader, so the value typed earlier survives the
  // read.
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("123456ABCDEF"));
  // Reading waits at least READ_SETTLE_MS on the manual clock, so a clock that has advanced that
  // far shows the wait took place.
  EXPECT_EQ(clock.NowMs() >= READ_SETTLE_MS, true);
  EXPECT_EQ(reader.openHandles(), 0u);
}

// Each case builds a fresh clock, reader, link and actions, so open counts start at zero. The
// expected attempt count depends only on the action, not on whether the reader is missing or
// refuses. Every failure must leave the record unchanged, no handle open and no device selected.
TEST_F(FormActionsTest, OutcomesAndAttemptsForEachAction) {
  struct Case {
    const char* what;
    int button;
    bool unplugged;
    std::uint8_t readerStatus;
    const char* info;
    int openAttempts;
  };
  const Case cases[] = {
      {"set device, no reader", ID_SET_DEVICE, true, 0, info_text::OPEN_USB_FAIL, 4},
      {"set default, no reader", ID_SET_DEFAULT, true, 0, info_text::OPEN_USB_FAIL, 3},
      {"get settings, no reader", ID_GET_SETTINGS, true, 0, info_text::OPEN_USB_FAIL, 1},
      {"set device, reader refuses", ID_SET_DEVICE, false, 0x42, info_text::SETUP_FAIL, 4},
      {"set default, reader refuses", ID_SET_DEFAULT, false, 0x42, info_text::SETUP_FAIL, 3},
      {"get settings, reader refuses", ID_GET_SETTINGS, false, 0x42, info_text::READ_FAIL, 1},
      {"set device, reader says F1", ID_SET_DEVICE, false, STATUS_OPEN_FAILED, info_text::OPEN_USB_FAIL, 4},
      {"get settings, reader says FF", ID_GET_SETTINGS, false, STATUS_LINK_FAILED, info_text::READ_FAIL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualClock caseClock;
    // The reader starts with the sealed factory record, so before below is a full record that any
    // stray write would change.
    VirtualReader caseReader(caseClock, SealedFactoryDefaults(TestKeys()));
    ReaderLink caseLink(caseReader, caseClock);
    FormActions caseActions(form, caseLink, caseClock, TestKeys(), SettingsPath());
    caseActions.Install();
    if (c.unplugged) caseReader.Unplug();
    caseReader.model().status = c.readerStatus;
    const SettingsRecord before = caseReader.model().record;

    Click(c.button);

    EXPECT_EQ(Info(), Q(c.info));
    EXPECT_EQ(caseReader.openAttempts(), c.openAttempts);
    EXPECT_EQ(caseReader.openHandles(), 0u);
    EXPECT_EQ(caseLink.currentDevice, NO_DEVICE);
    EXPECT_EQ(caseReader.model().record, before);
    EXPECT_TRUE(Button(c.button)->isEnabled());
  }
  // No failure raises a message box; every outcome goes only to the information line.
  EXPECT_TRUE(messages.isEmpty());
}

// A clock that notes whether the action's button was disabled whenever the action waited.
class WatchingClock : public ManualClock {
 public:
  // Takes a probe rather than a button pointer, so each wait reads the button's state at that
  // moment.
  explicit WatchingClock(std::function<bool()> buttonEnabled) : buttonEnabled_(std::move(buttonEnabled)) {}
  // Counts every wait, and separately those made while the button was still enabled, then advances
  // time as ManualClock does so the action still sees the time pass.
  void SleepMs(std::uint32_t ms) override {
    ++waits;
    if (buttonEnabled_()) ++waitsWithButtonEnabled;
    ManualClock::SleepMs(ms);
  }
  int waits = 0;
  int waitsWithButtonEnabled = 0;

 private:
  std::function<bool()> buttonEnabled_;
};

// Pacing on both the reader and the link makes each action wait between outputs, which gives
// WatchingClock moments to look at the button. The check that waits is above zero keeps the test
// from passing without ever looking.
TEST_F(FormActionsTest, TheActionsButtonIsDisabledWhileItTalksToTheReader) {
  for (int button : {ID_SET_DEVICE, ID_GET_SETTINGS}) {
    WatchingClock watching([this, button] { return Button(button)->isEnabled(); });
    VirtualReader paced(watching, SealedFactoryDefaults(TestKeys()));
    paced.model().pacingByte = 0x02;
    ReaderLink pacedLink(paced, watching);
    pacedLink.pacingEnabled = true;  // "Get Settings" paces its request too once pacing is on
    FormActions pacedActions(form, pacedLink, watching, TestKeys(), SettingsPath());
    pacedActions.Install();
    Click(button);
    EXPECT_GT(watching.waits, 0) << button;
    EXPECT_EQ(watching.waitsWithButtonEnabled, 0) << button;
    // The button is enabled again once the action has returned.
    EXPECT_TRUE(Button(button)->isEnabled()) << button;
  }
}

// The file holds only the settings the record uses. The output-char, encrypted, reverse, decimal,
// key-diversify and out-length controls leave its bytes unchanged.
TEST_F(FormActionsTest, SavingWritesTheSameFileWhateverTheIgnoredControlsShow) {
  Click(ID_SAVE_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::SAVED));
  const std::string first = ReadFile(SettingsPath());
  // The substring offsets below assume a file of exactly SETTINGS_FILE_SIZE characters.
  ASSERT_EQ(first.size(), SETTINGS_FILE_SIZE);

  Click(ID_SAVE_SETTINGS);
  EXPECT_EQ(ReadFile(SettingsPath()), first);

  for (int id : {ID_OUTPUT_CHAR, ID_ENCRYPTED, ID_REVERSE_OUTPUT, ID_DEC_OUTPUT, ID_KEY_DIVERSIFY}) SetChecked(id, true);
  Type(ID_OUT_LENGTH, QStringLiteral("99"));
  Click(ID_SAVE_SETTINGS);
  EXPECT_EQ(ReadFile(SettingsPath()), first);
  // Each record byte takes two characters after the first ten, so the output-length byte sits at
  // 10 + 2 × offset::OUTPUT_LENGTH. It reads 00 even though 99 was typed.
  EXPECT_EQ(first.substr(10 + 2 * offset::OUTPUT_LENGTH, 2), "00");

  // Magnetic auto-read off: bytes 13-20 are zero whatever the track fields show.
  SetChecked(ID_MAG_AUTO_READ, false);
  Click(ID_SAVE_SETTINGS);
  // Sixteen characters are the eight bytes starting at TRACK_ENABLES; all of them are zero once
  // magnetic auto-read is off.
  EXPECT_EQ(ReadFile(SettingsPath()).substr(10 + 2 * offset::TRACK_ENABLES, 16), std::string(16, '0'));
  EXPECT_EQ(reader.opens(), 0);  // saving never talks to the reader
}

TEST_F(FormActionsTest, SaveReportsAFileThatCannotBeWritten) {
  // A folder that does not exist makes the save fail when opening the file. Install routes the
  // Save button to this instance.
  FormActions blocked(form, link, clock, TestKeys(), (folder.path() + "/no such folder/Card setup.txt").toStdString());
  blocked.Install();
  Click(ID_SAVE_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::OPEN_FILE_ERROR));
}

// A reader that answers a read with status 0x00 but less than a whole record has not said what it
// holds: the read fails, the form stays as it was, and nothing of the reader read before is kept.
TEST_F(FormActionsTest, AReadWithLessThanAWholeRecordFailsAndChangesNothing) {
  // A first good read leaves the working copy holding the reader's record, which each short read
  // below must clear.
  Click(ID_GET_SETTINGS);
  ASSERT_TRUE(actions.working().kept().has_value());
  SettingsRecord held = reader.model().record;
  held[offset::CHAR_DELAY] = 9;
  held[offset::FLAGS_A] = flags_a::RFID_AUTO_READ;
  ApplyRecordRules(held);  // as the form would send it: nothing magnetic left
  reader.model().record = held;
  // A typed, unsent change, so a failed read would visibly have overwritten it had it touched the
  // form.
  Type(ID_TRACK1_SS, QStringLiteral("#"));
  // The cases 0, 1 and RECORD_SIZE - 1 bytes cover an empty answer, a single byte and one byte
  // short of a whole record.
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, RECORD_SIZE - 1}) {
    SCOPED_TRACE(bytes);
    reader.model().readAnswerBytes = bytes;
    const auto before = test::Snapshot(form);
    Click(ID_GET_SETTINGS);
    EXPECT_EQ(Info(), Q(info_text::READ_FAIL));
    auto after = test::Snapshot(form);
    // Only the information line may differ; every other control must keep its enabled, checked and
    // text state.
    after[ID_INFO] = before.at(ID_INFO);
    test::ExpectSameStates(after, before);
    EXPECT_FALSE(actions.working().kept().has_value());
    EXPECT_EQ(reader.openHandles(), 0u);
  }
  // The whole record reads as before.
  reader.model().readAnswerBytes.reset();
  Click(ID_GET_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::READ_SUCCESS));
  // The 9 and the unchecked magnetic box come from the held record, showing that the whole read is
  // used.
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("9"));
  EXPECT_FALSE(Button(ID_MAG_AUTO_READ)->isChecked());
}

// The start notice names where the key and the filler came from. It stays on the information line
// until an action writes its own outcome.
TEST_F(FormActionsTest, ThePlaceholderKeyNoticeStaysUntilAnActionSpeaks) {
  actions.ShowStartNotice(FormActions::PlaceholderKeyNotice(QStringLiteral("built-in placeholder"), QStringLiteral("environment")));
  EXPECT_EQ(Info(), QStringLiteral("Placeholder sealing key in use (key: built-in placeholder; filler: environment): set "
                                   "CARD_SETUP_DEVICE_KEY and CARD_SETUP_SEAL_FILLER, or card-setup.conf (man card-setup)"));
  Click(ID_SET_DEVICE);
  EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
}

// The reader may hold values up to 255, which the form shows in full even past a field's
// two-character typing limit. Set Device then refuses them one field at a time, focusing and
// selecting the offending text, and sends only once both fields fit.
TEST_F(FormActionsTest, ThreeDigitValuesFromTheReaderMustBeShortenedBeforeSending) {
  reader.model().record[offset::CHAR_DELAY] = 150;
  reader.model().record[offset::OUTPUT_LENGTH] = 200;
  Click(ID_GET_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::READ_SUCCESS));
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("150"));  // shown whole, not cut to the field's limit
  EXPECT_EQ(Text(ID_OUT_LENGTH), QStringLiteral("200"));

  // Another field typed meanwhile must survive every refusal.
  Type(ID_TRACK1_SS, QStringLiteral("#"));
  // Counting the written reports before and after shows the refusal happens before any exchange
  // with the reader.
  const int writesBefore = static_cast<int>(reader.writtenReports().size());
  Click(ID_SET_DEVICE);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.last(), QStringLiteral("Please enter no more than 2 characters."));
  EXPECT_EQ(form.focusWidget(), Edit(ID_CHAR_DELAY));
  EXPECT_EQ(Edit(ID_CHAR_DELAY)->selectedText(), QStringLiteral("150"));
  EXPECT_EQ(Info(), Q(info_text::READ_SUCCESS));  // nothing new happened
  EXPECT_EQ(Text(ID_TRACK1_SS), QStringLiteral("#"));
  EXPECT_TRUE(Button(ID_SET_DEVICE)->isEnabled());
  // The fields are checked before the reader is spoken to: nothing went out.
  EXPECT_EQ(static_cast<int>(reader.writtenReports().size()), writesBefore);

  // With character delay fixed, the next refusal moves on to the out-length field and adds one
  // message.
  Type(ID_CHAR_DELAY, QStringLiteral("15"));
  Click(ID_SET_DEVICE);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(form.focusWidget(), Edit(ID_OUT_LENGTH));

  Type(ID_OUT_LENGTH, QStringLiteral("20"));
  Click(ID_SET_DEVICE);
  EXPECT_EQ(messages.size(), 2);
  EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::CHAR_DELAY], 15);
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::OUTPUT_LENGTH], 20);
  // The # typed into the track-1 start field before the refusals is still sent.
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::TRACK1_START], '#');
}

}  // namespace
}  // namespace cardsetup::testing

namespace cardsetup::testing {
namespace {

// The README's walk-through picture: the form after "Get Settings From Device". With
// CARD_SETUP_WALKTHROUGH_SCREENSHOT set, the picture is saved to that path.
TEST_F(FormActionsTest, GetSettingsScreenshotForTheWalkThrough) {
  Click(ID_GET_SETTINGS);
  ASSERT_EQ(Info(), Q(info_text::READ_SUCCESS));
  // Lets pending layout and paint events run, so the grab shows the fields as just read.
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QString path = qEnvironmentVariable("CARD_SETUP_WALKTHROUGH_SCREENSHOT");
  // Without the variable the test only checks that a picture can be taken.
  if (!path.isEmpty()) {
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
  }
}

}  // namespace
}  // namespace cardsetup::testing
