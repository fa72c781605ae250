#include "form/form_actions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QStringList>
#include <vector>

#include "form/record_mapping.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "link/reader_commands.h"
#include "settings/password_seal.h"
#include "settings/setting_table.h"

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

// What a successful read says: the password kept when another key sealed it, then the settings
// that break the record rules, by their form labels, which "Set Device" will send corrected.
QString ReadMessage(const SettingsRecord& read, bool passwordKept) {
  const QString message = Text(passwordKept ? info_text::READ_SUCCESS_PASSWORD_KEPT : info_text::READ_SUCCESS);
  const std::vector<SettingId> outside = SettingsOutsideRules(read);
  if (outside.empty()) return message;
  QStringList labels;
  for (SettingId id : outside) labels << QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, SettingOf(id).label);
  return Text(info_text::READ_OUTSIDE_RULES).arg(message, labels.join(Text(info_text::LIST_SEPARATOR)));
}

}  // namespace

FormActions::FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
                         std::string settingsPath)
    : form_(form), link_(link), clock_(clock), keys_(keys), settingsPath_(std::move(settingsPath)) {}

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

void FormActions::ShowPlaceholderKeyNotice(const QString& keySource, const QString& fillerSource) {
  form_.SetInfo(Text(info_text::PLACEHOLDER_KEY).arg(keySource, fillerSource));
}

std::uint8_t FormActions::Send(const SettingsRecord& record) {
  // "Set Device" asks for pacing itself, before it reads the form; "Set Default" sends with the
  // pacing in force.
  std::uint8_t status;
  {
    const BusyCursor busy;
    status = SendSettings(link_, record, Pacing::Keep);
  }
  if (status == STATUS_OK) working_.Sent(record);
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

void FormActions::OnSetDevice() {
  // The pacing answer decides how every later send is timed; the answer itself is not needed here.
  {
    const BusyCursor busy;
    QueryPacing(link_);
  }
  BusyButton busy(form_, ID_SET_DEVICE);
  // A field that is too long or a number that is not one: the user has been told, nothing is sent.
  if (!form_.UpdateData(true) || !form_.CheckNumberFields()) return;
  SettingsRecord collected;
  CollectForDevice(form_, collected, keys_);
  ReportWrite(Send(working_.ForSending(collected)));
}

void FormActions::OnSetDefault() {
  BusyButton busy(form_, ID_SET_DEFAULT);
  SettingsRecord defaults = MakeFactoryDefaults();
  SealPassword(defaults, keys_);
  ReportWrite(Send(defaults));
}

void FormActions::OnGetSettings() {
  BusyButton busy(form_, ID_GET_SETTINGS);
  if (!form_.UpdateData(true)) return;  // a field is too long: leave it for the user to mend
  form_.SetInfo(QString());
  ReadOutcome outcome;
  {
    const BusyCursor cursor;
    outcome = ReadSettings(link_, clock_);
  }

  if (outcome.status == STATUS_OK) {
    // The message first: the record may show a number too long for its field, which every later
    // read of the fields would stop at.
    const bool passwordKept = PasswordShownFor(*outcome.record, keys_) == PasswordShown::NotOpened;
    form_.SetInfo(ReadMessage(*outcome.record, passwordKept));
    ShowRecord(form_, *outcome.record, keys_);
    working_.Read(*outcome.record, passwordKept);
    return;
  }
  // Nothing of the reader read before may go to whichever reader is sent to next.
  working_.Forget();
  if (outcome.status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::READ_FAIL));
    link_.CloseReader();
  }
}

void FormActions::OnSave() {
  // A field that is too long or a number that is not one: the user has been told, nothing is saved.
  if (!form_.UpdateData(true) || !form_.CheckNumberFields()) return;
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
