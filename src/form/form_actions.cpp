#include "form/form_actions.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <vector>
#include <QtConcurrent/QtConcurrentRun>

#include "form/entry_time.h"
#include "form/record_mapping.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "settings/history_listing.h"
#include "settings/password_seal.h"
#include "session/reader_session.h"
#include "settings/setting_table.h"
#include "text/translation.h"

namespace cardsetup {

namespace {

// An information line text in the installed translation, as written when there is none.
QString Text(const char* text) { return QCoreApplication::translate("cardsetup::FormActions", text); }

QString Labels(const std::vector<SettingId>& settings) {
  QStringList labels;
  for (SettingId id : settings) labels << QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, SettingOf(id).label);
  return labels.join(Text(info_text::LIST_SEPARATOR));
}

// `message`, then the settings of a record put on the form that break the record rules, by their
// form labels, which "Set Device" will send corrected.
QString WithRulesNote(const QString& message, const SettingsRecord& shown) {
  const std::vector<SettingId> outside = SettingsOutsideRules(shown);
  if (outside.empty()) return message;
  return Text(info_text::READ_OUTSIDE_RULES).arg(message, Labels(outside));
}

// What a successful read says: the password kept when another key sealed it, then the rules' note.
QString ReadMessage(const SettingsRecord& read, bool passwordKept) {
  return WithRulesNote(Text(passwordKept ? info_text::READ_SUCCESS_PASSWORD_KEPT : info_text::READ_SUCCESS), read);
}

// The settings a read-back differs in from what was sent; the bits no setting owns where only they do.
QString DifferingLabels(const ActionOutcome& outcome) {
  return outcome.differing.empty() ? Text(info_text::SPARE_BITS) : Labels(outcome.differing);
}

}  // namespace

FormActions::FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
                         std::string settingsPath)
    : form_(form), link_(link), clock_(clock), keys_(keys), settingsPath_(std::move(settingsPath)) {
  QObject::connect(&exchange_, &QFutureWatcher<ActionOutcome>::finished, &form_, [this] { ExchangeEnded(); });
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
  // A password typed, or "UID Auto-Read" clicked (which puts the transport key back, even when the
  // field held it already), replaces the one kept from the reader.
  QObject::connect(form_.Controls().Edit(ID_PASSWORD), &QLineEdit::textChanged, &form_,
                   [this] { working_.PasswordReplaced(); });
  QObject::connect(form_.Controls().Button(ID_UID_AUTO_READ), &QAbstractButton::clicked, &form_,
                   [this] { working_.PasswordReplaced(); });
}

QString FormActions::PlaceholderKeyNotice(const QString& keySource, const QString& fillerSource) {
  return Text(info_text::PLACEHOLDER_KEY).arg(keySource, fillerSource);
}

void FormActions::ShowStartNotice(const QString& placeholderNotice, const QString& readerNotice) {
  QStringList notices;
  if (!placeholderNotice.isEmpty()) notices << placeholderNotice;
  if (!readerNotice.isEmpty()) notices << readerNotice;
  if (!notices.isEmpty()) form_.SetInfo(notices.join(QStringLiteral("; ")));
}

void FormActions::ForgetLastRead() {
  working_.Forget();
  keptFrom_.reset();
}

void FormActions::StartExchange(Exchange exchange, std::function<void(const ActionOutcome&)> show) {
  if (form_.ExchangeRunning()) return;  // the buttons are disabled meanwhile; nothing gets here
  form_.BeginExchange();
  showOutcome_ = std::move(show);
  exchange_.setFuture(QtConcurrent::run([&link = link_, &clock = clock_, pins = pinForAction_, exchange = std::move(exchange)] {
    if (pins) link.PinTo(pins());  // which reader this action reaches is found now, off the window's thread
    ReaderSession session(link, clock);
    return exchange(session);
  }));
}

void FormActions::ExchangeEnded() {
  const auto show = std::exchange(showOutcome_, nullptr);
  if (show) show(exchange_.result());
  form_.EndExchange();
}

bool FormActions::HistoryFor(const char* action, std::optional<SendHistory>& history) {
  if (!historyUnavailable_.isEmpty()) {
    form_.SetInfo(Text(info_text::HISTORY_FAIL).arg(historyUnavailable_));
    return false;
  }
  if (history_ != nullptr) history.emplace(SendHistory{*history_, "card-setup", action});
  return true;
}

void FormActions::KeepSent(const ActionOutcome& outcome) {
  if (keptFrom_ && !SameDevice(*keptFrom_, outcome.reader)) working_.Forget();
  working_.Sent(outcome.readBack ? *outcome.readBack : *outcome.record);
  keptFrom_ = outcome.reader;
}

void FormActions::ReportWrite(const ActionOutcome& outcome) {
  // The outcome replaces the information line in one step.
  if (outcome.stage == Stage::History) {
    form_.SetInfo(Text(info_text::HISTORY_FAIL).arg(TranslatedMessage(outcome.historyError)));
  } else if (outcome.sent) {
    KeepSent(outcome);
    form_.SetInfo(Text(info_text::SETUP_SUCCESS));
  } else if (outcome.status == STATUS_OPEN_FAILED) {
    form_.SetInfo(OpenFailure(outcome));  // also a reader that changed between two steps
  } else {
    form_.SetInfo(Text(info_text::SETUP_FAIL));
  }
}

void FormActions::OnSetDevice() {
  // A field that is too long, a number that is not one or a password that is not 12 hex digits: the
  // user has been told, nothing is sent.
  if (!form_.UpdateData(true) || !form_.CheckFieldContents()) return;
  std::optional<SendHistory> history;
  if (!HistoryFor(history_action::SET_DEVICE, history)) return;
  SettingsRecord collected;
  CollectForDevice(form_, collected, keys_);
  // What was kept of a reader goes only to that reader: which one this action reaches is known
  // only once its pin is set, off the window's thread.
  StartExchange(
      [collected, working = working_, keptFrom = keptFrom_, history](ReaderSession& session) {
        WorkingRecord kept = working;
        if (keptFrom && !SameDevice(*keptFrom, session.link().pin().identity())) kept.Forget();
        return session.Send(kept.ForSending(collected), {Pacing::Ask, false, history ? &*history : nullptr});
      },
      [this](const ActionOutcome& outcome) { ReportWrite(outcome); });
}

void FormActions::OnSetDefault() {
  // The defaults go out as they are: the form is neither read nor checked, and keeps what it shows.
  std::optional<SendHistory> history;
  if (!HistoryFor(history_action::SET_DEFAULT, history)) return;
  StartExchange([keys = keys_, history](ReaderSession& session) {
                  return session.SendDefaults(keys, {Pacing::Keep, false, history ? &*history : nullptr});
                },
                [this](const ActionOutcome& outcome) { ReportWrite(outcome); });
}

void FormActions::SendBack(const HistoryEntry& entry, const char* action) {
  std::optional<SendHistory> history;
  if (!HistoryFor(action, history)) return;
  // Built on the reader once it has been read: by then the pin knows the device it reached.
  StartExchange(
      [before = entry.before, from = entry.reader, history](ReaderSession& session) {
        // Another reader is refused (Stage::Build): nothing is sent or kept.
        const BuildOnReader sameReaderOnly = [&session, &before, &from](const SettingsRecord&,
                                                                        std::string&) -> std::optional<SettingsRecord> {
          if (!SameHistoryReader(HistoryReaderOf(session.link().pin().identity()), from)) return std::nullopt;
          return before;
        };
        return session.SendBuiltOnReader(sameReaderOnly, {Pacing::Ask, true, history ? &*history : nullptr, true});
      },
      [this, action, time = entry.time](const ActionOutcome& outcome) { ReportSendBack(outcome, action, time); });
}

void FormActions::ReportSendBack(const ActionOutcome& outcome, const char* action, const std::string& entryTime) {
  const QString name = Text(action);
  if (outcome.stage == Stage::History) {
    form_.SetInfo(Text(info_text::HISTORY_FAIL).arg(TranslatedMessage(outcome.historyError)));
  } else if (outcome.stage == Stage::Build) {
    form_.SetInfo(Text(info_text::SEND_BACK_OTHER_READER).arg(name));
  } else if (outcome.sent) {
    KeepSent(outcome);
    if (outcome.verifyFailed()) {
      form_.SetInfo(Text(info_text::SEND_BACK_VERIFY_FAIL).arg(name, DifferingLabels(outcome)));
    } else if (!outcome.readBack) {
      form_.SetInfo(Text(info_text::SEND_BACK_READ_BACK_FAIL).arg(name));
    } else {
      const std::int64_t now = history_ != nullptr ? history_->clock().NowMs() : SystemWallClock().NowMs();
      form_.SetInfo(Text(info_text::SEND_BACK_SUCCESS).arg(name, EntryTimeShort(entryTime, now)));
    }
  } else if (outcome.status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::SETUP_FAIL));
  }
}

void FormActions::OpenRecord(const SettingsRecord& record, const QString& message) {
  if (form_.ExchangeRunning()) return;
  const bool passwordKept = PasswordShownFor(record, keys_) == PasswordShown::NotOpened;
  form_.SetInfo(WithRulesNote(message, record));
  {
    const SetupForm::QuietFieldReads overwritten(form_);  // every field gets the record's value
    ShowRecord(form_, record, keys_);
  }
  // After the fields have been filled: the password shown replaces none kept from the record.
  Opened(record, passwordKept);
}

void FormActions::OnGetSettings() {
  // A read overwrites every field, so what the fields hold now is neither checked nor kept.
  form_.SetInfo(QString());
  StartExchange([](ReaderSession& session) { return session.Read(); }, [this](const ActionOutcome& outcome) { ShowRead(outcome); });
}

void FormActions::ShowRead(const ActionOutcome& outcome) {
  if (outcome.record) {
    const SettingsRecord& read = *outcome.record;
    // The message first: the record may show a number too long for its field.
    const bool passwordKept = PasswordShownFor(read, keys_) == PasswordShown::NotOpened;
    form_.SetInfo(ReadMessage(read, passwordKept));
    const SetupForm::QuietFieldReads overwritten(form_);  // every field gets the reader's value
    ShowRecord(form_, read, keys_);
    working_.Read(read, passwordKept);
    keptFrom_ = outcome.reader;
    return;
  }
  // Nothing of the reader read before may go to whichever reader is sent to next.
  working_.Forget();
  form_.SetInfo(outcome.stage == Stage::Open || outcome.status == STATUS_OPEN_FAILED ? OpenFailure(outcome) : Text(info_text::READ_FAIL));
}

QString FormActions::OpenFailure(const ActionOutcome& outcome) {
  const QString openFailed = Text(info_text::OPEN_USB_FAIL);
  if (!outcome.readerInUse()) return openFailed;
  const QString path = QString::fromStdString(outcome.reader.path);
  if (outcome.reader.serial.empty()) return Text(info_text::READER_IN_USE_NO_SERIAL).arg(openFailed, path);
  return Text(info_text::READER_IN_USE).arg(openFailed, path, QString::fromStdString(outcome.reader.serial));
}

SettingsRecord FormActions::RecordInForce() const {
  const SetupForm::QuietFieldReads quiet(form_);
  form_.UpdateData(true);
  SettingsRecord collected;
  CollectForDevice(form_, collected, keys_);
  return working_.ForSending(collected);
}

void FormActions::OnSave() {
  // A field that is too long, a number that is not one or a password that is not 12 hex digits: the
  // user has been told, nothing is saved.
  if (!form_.UpdateData(true) || !form_.CheckFieldContents()) return;
  // The file's record is built apart: the working record stays as it is.
  SettingsRecord record;
  CollectForFile(form_, record, keys_);
  switch (WriteSettingsFile(record, settingsPath_)) {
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
