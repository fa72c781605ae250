// The form's four actions: "Set Device", "Set Default", "Get Settings From Device" and
// "Save Settings to file"; and a record of the reader's history sent back or put on the form.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QFutureWatcher>
#include <QString>

#include "link/clock.h"
#include "link/reader_link.h"
#include "session/action_outcome.h"
#include "session/reader_session.h"
#include "session/send_history.h"
#include "session/working_record.h"
#include "settings/seal_keys.h"
#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace cardsetup {

class SetupForm;

// The texts the information line shows, as written; the line shows them in the installed
// translation (context "cardsetup::FormActions").
namespace info_text {
inline constexpr const char* SETUP_SUCCESS = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Setup Device Success");
inline constexpr const char* SETUP_FAIL = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Setup Device fail");
inline constexpr const char* OPEN_USB_FAIL = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Open USB Fail");
// Another card-setup program (the companion, or another form) is using the reader: %1 is
// OPEN_USB_FAIL, %2 the reader's device path, %3 its serial number.
inline constexpr const char* READER_IN_USE =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "%1: reader %2 (serial %3) is in use by another card-setup program");
inline constexpr const char* READER_IN_USE_NO_SERIAL =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "%1: reader %2 is in use by another card-setup program");
inline constexpr const char* READ_SUCCESS = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Read Configuration Success");
inline constexpr const char* READ_FAIL = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Read Configuration Fail");
inline constexpr const char* SAVED =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "Save config to Card setup.txt in the current directory");
inline constexpr const char* OPEN_FILE_ERROR = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Open File Error");
inline constexpr const char* WRITE_FILE_ERROR = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Write File Error");
// A read whose password was sealed under another key: the reader's sealed bytes are sent back
// unchanged until a new password is typed.
inline constexpr const char* READ_SUCCESS_PASSWORD_KEPT = QT_TRANSLATE_NOOP(
    "cardsetup::FormActions", "Read Configuration Success; password sealed under another key, kept as read");
// A read whose record breaks the record rules (another tool wrote it): what the form shows of it,
// and what "Set Device" sends, is the record as the rules correct it. %1 is the read's message,
// %2 the corrected settings' labels joined by LIST_SEPARATOR.
inline constexpr const char* READ_OUTSIDE_RULES = QT_TRANSLATE_NOOP(
    "cardsetup::FormActions", "%1; settings outside the reader's rules: %2, corrected by Set Device");
// "Set Device" or "Set Default" could not keep the reader's record in its history, so nothing was
// sent; %1 says why.
inline constexpr const char* HISTORY_FAIL =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "The reader's settings could not be kept in its history (%1); nothing was sent");
// "Undo Last Set Device" and "Restore" of the history window: %1 is the action (UNDO, RESTORE), %2
// when the entry it took back was written, in local time (14:02, or 2025-03-01 14:02).
inline constexpr const char* SEND_BACK_SUCCESS =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "%1 Success: the reader holds the settings it had at %2");
// The reader reached is not the one the entry was taken from: nothing was sent.
inline constexpr const char* SEND_BACK_OTHER_READER = QT_TRANSLATE_NOOP(
    "cardsetup::FormActions", "%1 Fail: the reader in use is not the one this history entry was taken from; nothing was sent");
// The reader took the settings and gave back others; %2 the settings that differ.
inline constexpr const char* SEND_BACK_VERIFY_FAIL =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "%1 Fail: the reader read back other settings than were sent: %2");
// The reader took the settings, but they could not be read back.
inline constexpr const char* SEND_BACK_READ_BACK_FAIL =
    QT_TRANSLATE_NOOP("cardsetup::FormActions", "%1 Fail: the settings went out but could not be read back");
// What differs when only the bits no setting owns do.
inline constexpr const char* SPARE_BITS = QT_TRANSLATE_NOOP("cardsetup::FormActions", "bits no setting owns");
// Between two names of a list in the information line.
inline constexpr const char* LIST_SEPARATOR = QT_TRANSLATE_NOOP("cardsetup::FormActions", ", ");
// Shown at start while a built-in placeholder sealing key is in force, before the reader notice;
// %1 and %2 say where the key and the filler in force come from.
inline constexpr const char* PLACEHOLDER_KEY = QT_TRANSLATE_NOOP(
    "cardsetup::FormActions",
    "Placeholder sealing key in use (key: %1; filler: %2): set CARD_SETUP_DEVICE_KEY and "
    "CARD_SETUP_SEAL_FILLER, or card-setup.conf (man card-setup)");
}  // namespace info_text

// The form's actions as the reader's history names them; shown in the installed translation.
namespace history_action {
inline constexpr const char* SET_DEVICE = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Set Device");
inline constexpr const char* SET_DEFAULT = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Set Default");
inline constexpr const char* UNDO = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Undo");
inline constexpr const char* RESTORE = QT_TRANSLATE_NOOP("cardsetup::FormActions", "Restore");
}  // namespace history_action

// The three device actions build their record on the window's thread, hand it to a reader session
// that runs on a thread of Qt's pool over the same link, and show its outcome on the window's
// thread when it has ended. One exchange runs at a time: the form keeps the action buttons
// disabled until it ends.
class FormActions {
 public:
  FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
              std::string settingsPath = SETTINGS_FILE_NAME);
  // Waits for a running exchange to end: the link and the clock outlive it.
  ~FormActions();
  FormActions(const FormActions&) = delete;
  FormActions& operator=(const FormActions&) = delete;

  // Binds the four action buttons of the form to the handlers below.
  void Install();

  // The notice that the sealing key is a built-in placeholder, naming where the key and the filler
  // in force come from.
  static QString PlaceholderKeyNotice(const QString& keySource, const QString& fillerSource);

  // What the information line says at start (the next action's message replaces it): the
  // placeholder-key notice, then `readerNotice` (which reader the form uses), each when it is not
  // empty, separated by "; ".
  void ShowStartNotice(const QString& placeholderNotice, const QString& readerNotice = QString());

  // Where each action's reader is found, on the exchange's thread just before the action: the pin
  // the link is held by for that action. Without it, the link keeps the pin it was made with.
  void SetReaderPins(std::function<ReaderPin()> pinForAction) { pinForAction_ = std::move(pinForAction); }

  // Where "Set Device" and "Set Default" keep what the reader held before they send (the action's
  // name in the entry: "Set Device", "Set Default"). Without it, nothing is kept.
  void KeepHistory(HistoryStore& store) { history_ = &store; }
  // The history cannot be kept (`why`, in the user's language): both actions say so and send nothing.
  void HistoryUnavailable(QString why) { historyUnavailable_ = std::move(why); }
  HistoryStore* history() const { return history_; }

  // Another reader was chosen: what the form kept from the last read belongs to the one before,
  // so the next "Set Device" builds its record from the form alone, as before any read.
  void ForgetLastRead();

  void OnSetDevice();
  void OnSetDefault();
  void OnGetSettings();
  void OnSave();

  // Sends the entry's "before" back to the reader in use exactly as the entry holds it, reads it
  // back and compares, and keeps the send in the history as `action` (history_action::UNDO or
  // RESTORE). Nothing is sent to a reader the entry was not taken from.
  void SendBack(const HistoryEntry& entry, const char* action);

  // Puts a record kept elsewhere on the form as opening a profile does (the working record, so that
  // "Set Device" sends it back as it is), with `message` in the information line and the settings
  // it holds against the record rules after it. Nothing happens while an exchange runs.
  void OpenRecord(const SettingsRecord& record, const QString& message);

  // What the form keeps of the reader between actions: replaced by a successful read and by a
  // successful "Set Device" or "Set Default", dropped by a failed read or another reader chosen;
  // "Save" leaves it alone.
  const WorkingRecord& working() const { return working_; }

  // A profile was opened and shown: its record is kept as a read's is, so that "Set Device" sends
  // it back as it is (`passwordKept` as for a read) until something is changed.
  void Opened(const SettingsRecord& record, bool passwordKept) {
    working_.Read(record, passwordKept);
    keptFrom_.reset();  // a profile's record goes to whichever reader it is sent to
  }

  const SealKeys& keys() const { return keys_; }

  // The record "Set Device" would send now: the form's settings as its fields hold them (read
  // without a message) on what is kept of the reader. What the test window checks arrivals against.
  SettingsRecord RecordInForce() const;

 private:
  // Runs `exchange` off the window's thread; `show` gets its outcome on the window's thread.
  using Exchange = std::function<ActionOutcome(ReaderSession&)>;
  void StartExchange(Exchange exchange, std::function<void(const ActionOutcome&)> show);
  void ExchangeEnded();
  void ReportWrite(const ActionOutcome& outcome);
  void ReportSendBack(const ActionOutcome& outcome, const char* action, const std::string& entryTime);
  // A send the reader took: what it holds now is kept for the next "Set Device".
  void KeepSent(const ActionOutcome& outcome);
  // The history an action's send is kept in (its name in the entry), or none; false after saying
  // that the history cannot be kept.
  bool HistoryFor(const char* action, std::optional<SendHistory>& history);
  void ShowRead(const ActionOutcome& outcome);
  // "Open USB Fail", with the reason where it is another program using the reader.
  static QString OpenFailure(const ActionOutcome& outcome);

  SetupForm& form_;
  ReaderLink& link_;
  Clock& clock_;
  SealKeys keys_;
  std::string settingsPath_;
  WorkingRecord working_;
  // The reader what `working_` keeps came from; none for nothing kept or a profile opened.
  std::optional<DeviceIdentity> keptFrom_;
  std::function<ReaderPin()> pinForAction_;
  HistoryStore* history_ = nullptr;
  QString historyUnavailable_;
  QFutureWatcher<ActionOutcome> exchange_;
  std::function<void(const ActionOutcome&)> showOutcome_;
};

}  // namespace cardsetup
