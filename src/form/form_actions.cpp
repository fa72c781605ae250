#include "form/form_actions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

#include "form/record_mapping.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "link/reader_commands.h"
#include "settings/password_seal.h"

namespace cardsetup {

namespace {

// Disables an action's button and shows the busy cursor for as long as the action runs; the
// reader exchange blocks the window meanwhile.
class BusyButton {
 public:
  BusyButton(SetupForm& form, int id) : form_(form), id_(id) {
    form_.EnableItem(id_, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyButton() {
    QApplication::restoreOverrideCursor();
    form_.EnableItem(id_, true);
  }
  BusyButton(const BusyButton&) = delete;
  BusyButton& operator=(const BusyButton&) = delete;

 private:
  SetupForm& form_;
  int id_;
};

// An information line text in the installed translation, as written when there is none.
QString Text(const char* text) { return QCoreApplication::translate("cardsetup::FormActions", text); }

}  // namespace

FormActions::FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
                         std::string settingsPath)
    : form_(form), link_(link), clock_(clock), keys_(keys), settingsPath_(std::move(settingsPath)) {}

void FormActions::Install() {
  form_.SetAction(ID_SET_DEVICE, [this] { OnSetDevice(); });
  form_.SetAction(ID_SET_DEFAULT, [this] { OnSetDefault(); });
  form_.SetAction(ID_GET_SETTINGS, [this] { OnGetSettings(); });
  form_.SetAction(ID_SAVE_SETTINGS, [this] { OnSave(); });
}

std::uint8_t FormActions::SendRecord() {
  // Every failure is retried, an open failure included; a failed attempt leaves the record as it was.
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

void FormActions::OnSetDevice() {
  // The pacing answer decides how every later send is timed; the answer itself is not needed here.
  QueryPacing(link_);
  BusyButton busy(form_, ID_SET_DEVICE);
  if (!form_.UpdateData(true)) return;  // a field is too long: the user has been told, nothing is sent
  CollectForDevice(form_, record_, keys_);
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
  clock_.SleepMs(READ_SETTLE_MS);
  const std::uint8_t status = ReadConfig(link_, record_);
  if (status == STATUS_OK) {
    form_.SetInfo(Text(info_text::READ_SUCCESS));
    ShowRecord(form_, record_);
  } else if (status == STATUS_OPEN_FAILED) {
    form_.SetInfo(Text(info_text::OPEN_USB_FAIL));
  } else {
    form_.SetInfo(Text(info_text::READ_FAIL));
    link_.CloseReader();
  }
}

void FormActions::OnSave() {
  if (!form_.UpdateData(true)) return;  // a field is too long: nothing is saved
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
