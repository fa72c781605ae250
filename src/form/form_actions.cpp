#include "form/form_actions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>

#include "form/record_mapping.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "link/reader_commands.h"
#include "settings/password_seal.h"

namespace cardsetup {

namespace {

// Disables an action's button while the action runs. Disabling it moves the keyboard focus on to
// the next control; when the action has not put the focus anywhere itself, the focus comes back to
// the button, so the next key press does not land on a control the user never chose.
class BusyButton {
 public:
  BusyButton(SetupForm& form, int id) : form_(form), id_(id) {
    hadFocus_ = form_.focusWidget() == form_.GetDlgItem(id_);
    form_.EnableItem(id_, false);
    movedTo_ = form_.focusWidget();
  }
  ~BusyButton() {
    form_.EnableItem(id_, true);
    if (hadFocus_ && form_.focusWidget() == movedTo_) {
      form_.GetDlgItem(id_)->setFocus(Qt::OtherFocusReason);
    }
  }
  BusyButton(const BusyButton&) = delete;
  BusyButton& operator=(const BusyButton&) = delete;

 private:
  SetupForm& form_;
  int id_;
  bool hadFocus_ = false;
  QWidget* movedTo_ = nullptr;
};

// The busy cursor, for as long as the reader is being talked to (the window is blocked meanwhile).
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// An information line text in the installed translation, as written when there is none.
QString Text(const char* text) { return QCoreApplication::translate("cardsetup::FormActions", text); }

// Bits and bytes of the record that no control of the form owns.
struct ReaderOnlyBits {
  std::size_t at;
  std::uint8_t mask;
};
constexpr ReaderOnlyBits READER_ONLY_BITS[] = {
    {offset::FLAGS_A, 0x70},        // between "Key Diversify" and "Encrypted"
    {offset::TRACK_ENABLES, 0xF8},  // above the three tracks
    {offset::CR_FLAGS, 0xF0},       // above the four carriage-return flags
    {offset::RESERVED, 0xFF},
};

}  // namespace

FormActions::FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
                         std::string settingsPath)
    : form_(form), link_(link), clock_(clock), keys_(keys), settingsPath_(std::move(settingsPath)) {}

void FormActions::Install() {
  form_.SetAction(ID_SET_DEVICE, [this] { OnSetDevice(); });
  form_.SetAction(ID_SET_DEFAULT, [this] { OnSetDefault(); });
  form_.SetAction(ID_GET_SETTINGS, [this] { OnGetSettings(); });
  form_.SetAction(ID_SAVE_SETTINGS, [this] { OnSave(); });
  // A password typed (or put back by "UID Auto-Read") replaces the one kept from the reader.
  QObject::connect(form_.Controls().Edit(ID_PASSWORD), &QLineEdit::textChanged, &form_,
                   [this] { keepReadPassword_ = false; });
}

void FormActions::ShowPlaceholderKeyNotice(const QString& keySource, const QString& fillerSource) {
  form_.SetInfo(Text(info_text::PLACEHOLDER_KEY).arg(keySource, fillerSource));
}

std::uint8_t FormActions::SendRecord() {
  // Every failure is retried, an open failure included; a failed attempt leaves the record as it was.
  const BusyCursor busy;
  std::uint8_t status = STATUS_LINK_FAILED;
  for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt) {
    status = WriteConfig(link_, record_);
    if (status == STATUS_OK) break;
  }
  return status;
}

void FormActions::ReportWrite(std::uint8_t status) {
  // The outcome replaces the information line in one step (the window is not repainted while an
  // action runs, so clearing it first would show nothing and read the fields twice).
  if (status == STATUS_OK) {
    form_.SetInfo(Text(info_text::SETUP_SUCCESS));
  } else if (status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::SETUP_FAIL));
    link_.CloseReader();
  }
}

void FormActions::KeepWhatTheFormDoesNotShow() {
  if (!lastRead_) return;  // nothing read yet: those bits stay 0
  for (const ReaderOnlyBits& bits : READER_ONLY_BITS) {
    record_[bits.at] = static_cast<std::uint8_t>((record_[bits.at] & ~bits.mask) | ((*lastRead_)[bits.at] & bits.mask));
  }
  // Without memory reading the password is not in use and the form has none to send: the reader
  // keeps its own. With memory reading, a password that did not open is kept until one is typed.
  const bool memory = record_.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ);
  if (!memory || keepReadPassword_) CopySealedPassword(*lastRead_, record_);
}

void FormActions::OnSetDevice() {
  // The pacing answer decides how every later send is timed; the answer itself is not needed here.
  {
    const BusyCursor busy;
    QueryPacing(link_);
  }
  BusyButton busy(form_, ID_SET_DEVICE);
  // A field that is too long or a number that is not one: the user has been told, nothing is sent.
  if (!form_.UpdateData(true) || !form_.CheckNumberFields()) return;
  CollectForDevice(form_, record_, keys_);
  KeepWhatTheFormDoesNotShow();
  ReportWrite(SendRecord());
}

void FormActions::OnSetDefault() {
  BusyButton busy(form_, ID_SET_DEFAULT);
  record_ = MakeFactoryDefaults();
  SealPassword(record_, keys_);
  ReportWrite(SendRecord());
}

void FormActions::OnGetSettings() {
  BusyButton busy(form_, ID_GET_SETTINGS);
  if (!form_.UpdateData(true)) return;  // a field is too long: leave it for the user to mend
  form_.SetInfo(QString());
  SettingsRecord read;
  std::uint8_t status;
  {
    const BusyCursor cursor;
    clock_.SleepMs(READ_SETTLE_MS);
    status = ReadConfig(link_, read);
  }
  // A reader that answers with less than a whole record has not said what it holds.
  if (status == STATUS_OK && link_.responseLength < 1u + RECORD_SIZE) status = STATUS_LINK_FAILED;

  if (status == STATUS_OK) {
    record_ = read;
    lastRead_ = read;
    const bool passwordOpens = !read.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ) ||
                               OpenSealedPassword(read, keys_).has_value();
    form_.SetInfo(Text(passwordOpens ? info_text::READ_SUCCESS : info_text::READ_SUCCESS_PASSWORD_KEPT));
    const PasswordShown shown = ShowRecord(form_, record_, keys_);
    keepReadPassword_ = shown == PasswordShown::NotOpened;
  } else if (status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::READ_FAIL));
    link_.CloseReader();
  }
}

void FormActions::OnSave() {
  // A field that is too long or a number that is not one: the user has been told, nothing is saved.
  if (!form_.UpdateData(true) || !form_.CheckNumberFields()) return;
  CollectForFile(form_, record_, keys_);
  switch (WriteSettingsFile(record_, settingsPath_)) {
    case SaveResult::Saved:
      form_.SetInfo(Text(info_text::SAVED));
      break;
    case SaveResult::OpenFailed:
      form_.SetInfo(Text(info_text::OPEN_FILE_ERROR));
      break;
    case SaveResult::WriteFailed:
      form_.SetInfo(Text(info_text::WRITE_FILE_ERROR));
      break;
  }
}

}  // namespace cardsetup
