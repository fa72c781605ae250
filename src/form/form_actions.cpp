#include "form/form_actions.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>

#include "form/record_mapping.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "settings/password_seal.h"

namespace cardsetup {

namespace {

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
    : form_(form), link_(link), clock_(clock), keys_(keys), settingsPath_(std::move(settingsPath)) {
  QObject::connect(&exchange_, &QFutureWatcher<ExchangeOutcome>::finished, &form_, [this] { ExchangeEnded(); });
}

FormActions::~FormActions() {
  exchange_.waitForFinished();
  // Ended before its outcome could be shown: the form is left usable, with nothing shown.
  if (std::exchange(showOutcome_, nullptr)) form_.EndExchange();
}

void FormActions::Install() {
  form_.SetAction(ID_SET_DEVICE, [this] { OnSetDevice(); });
  form_.SetAction(ID_SET_DEFAULT, [this] { OnSetDefault(); });
  form_.SetAction(ID_GET_SETTINGS, [this] { OnGetSettings(); });
  form_.SetAction(ID_SAVE_SETTINGS, [this] { OnSave(); });
  // A password typed (or put back by "UID Auto-Read") replaces the one kept from the reader.
  QObject::connect(form_.Controls().Edit(ID_PASSWORD), &QLineEdit::textChanged, &form_,
                   [this] { keepReadPassword_ = false; });
}

void FormActions::ShowStartNotice(bool placeholderKey, const QString& readerNotice) {
  QStringList notices;
  if (placeholderKey) notices << Text(info_text::PLACEHOLDER_KEY);
  if (!readerNotice.isEmpty()) notices << readerNotice;
  if (!notices.isEmpty()) form_.SetInfo(notices.join(QStringLiteral("; ")));
}

void FormActions::ForgetLastRead() {
  lastRead_.reset();
  keepReadPassword_ = false;
}

void FormActions::StartExchange(std::function<ExchangeOutcome()> exchange,
                                std::function<void(const ExchangeOutcome&)> show) {
  if (form_.ExchangeRunning()) return;  // the buttons are disabled meanwhile; nothing gets here
  form_.BeginExchange();
  showOutcome_ = std::move(show);
  exchange_.setFuture(QtConcurrent::run(std::move(exchange)));
}

void FormActions::ExchangeEnded() {
  const auto show = std::exchange(showOutcome_, nullptr);
  if (show) show(exchange_.result());
  form_.EndExchange();
}

void FormActions::ReportWrite(const ExchangeOutcome& outcome) {
  // After a successful write the working record holds what the reader answered.
  record_ = outcome.record;
  // The outcome replaces the information line in one step.
  if (outcome.status == STATUS_OK) {
    form_.SetInfo(Text(info_text::SETUP_SUCCESS));
  } else if (outcome.status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::SETUP_FAIL));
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
  // A field that is too long or a number that is not one: the user has been told, nothing is sent.
  if (!form_.UpdateData(true) || !form_.CheckNumberFields()) return;
  CollectForDevice(form_, record_, keys_);
  KeepWhatTheFormDoesNotShow();
  StartExchange([&link = link_, record = record_] { return ExchangeSetDevice(link, record); },
                [this](const ExchangeOutcome& outcome) { ReportWrite(outcome); });
}

void FormActions::OnSetDefault() {
  // The defaults go out as they are: the form is neither read nor checked, and keeps what it shows.
  record_ = MakeFactoryDefaults();
  SealPassword(record_, keys_);
  StartExchange([&link = link_, record = record_] { return ExchangeSendRecord(link, record); },
                [this](const ExchangeOutcome& outcome) { ReportWrite(outcome); });
}

void FormActions::OnGetSettings() {
  // A read overwrites every field, so what the fields hold now is neither checked nor kept.
  form_.SetInfo(QString());
  StartExchange([&link = link_, &clock = clock_] { return ExchangeGetSettings(link, clock); },
                [this](const ExchangeOutcome& outcome) { ShowRead(outcome); });
}

void FormActions::ShowRead(const ExchangeOutcome& outcome) {
  if (outcome.status == STATUS_OK) {
    const SettingsRecord& read = outcome.record;
    record_ = read;
    lastRead_ = read;
    const bool passwordOpens = !read.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ) ||
                               OpenSealedPassword(read, keys_).has_value();
    form_.SetInfo(Text(passwordOpens ? info_text::READ_SUCCESS : info_text::READ_SUCCESS_PASSWORD_KEPT));
    const SetupForm::QuietFieldReads overwritten(form_);  // every field gets the reader's value
    const PasswordShown shown = ShowRecord(form_, record_, keys_);
    keepReadPassword_ = shown == PasswordShown::NotOpened;
  } else if (outcome.status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::READ_FAIL));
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
