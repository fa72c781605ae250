// The form's four actions: "Set Device", "Set Default", "Get Settings From Device" and
// "Save Settings to file".
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "link/clock.h"
#include "link/reader_link.h"
#include "session/reader_exchange.h"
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
// Between two names of a list in the information line.
inline constexpr const char* LIST_SEPARATOR = QT_TRANSLATE_NOOP("cardsetup::FormActions", ", ");
// Shown at start while a built-in placeholder sealing key is in force; %1 and %2 say where the key
// and the filler in force come from.
inline constexpr const char* PLACEHOLDER_KEY = QT_TRANSLATE_NOOP(
    "cardsetup::FormActions",
    "Placeholder sealing key in use (key: %1; filler: %2): set CARD_SETUP_DEVICE_KEY and "
    "CARD_SETUP_SEAL_FILLER, or card-setup.conf (man card-setup)");
}  // namespace info_text

class FormActions {
 public:
  FormActions(SetupForm& form, ReaderLink& link, Clock& clock, SealKeys keys,
              std::string settingsPath = SETTINGS_FILE_NAME);

  // Binds the four action buttons of the form to the handlers below.
  void Install();

  // Says in the information line that the sealing key is a built-in placeholder, and where the key
  // and the filler in force come from (at start; the next action's message replaces it).
  void ShowPlaceholderKeyNotice(const QString& keySource, const QString& fillerSource);

  void OnSetDevice();
  void OnSetDefault();
  void OnGetSettings();
  void OnSave();

  // What the form keeps of the reader between actions: replaced by a successful read and by a
  // successful "Set Device" or "Set Default", dropped by a failed read; "Save" leaves it alone.
  const WorkingRecord& working() const { return working_; }

 private:
  std::uint8_t Send(const SettingsRecord& record);
  void ReportWrite(std::uint8_t status);

  SetupForm& form_;
  ReaderLink& link_;
  Clock& clock_;
  SealKeys keys_;
  std::string settingsPath_;
  WorkingRecord working_;
};

}  // namespace cardsetup
