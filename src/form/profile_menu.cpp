/*
 * Adds "Open Settings..." and "Save Settings As Profile..." to the form's context menu and carries
 * them out. Open reads the file, lets KindOfSettingsFile tell a profile from a "Card setup.txt",
 * and hands it to OpenProfile or OpenSettingsFile. Each of these parses the text, sets the form's
 * info line and fills the fields with ShowRecord while a QuietFieldReads is alive. Save collects
 * the fields as "Set Device" does and writes them with SaveProfile. Every entry point returns at
 * once while the form's exchange runs; the items are greyed out then, refreshed when the menu
 * opens and when an exchange ends.
 */
#include "form/profile_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include "form/form_actions.h"
#include "form/record_mapping.h"
#include "form/setup_form.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "settings/settings_file_kind.h"
#include "settings/settings_file_reader.h"
#include "text/translation.h"

namespace cardsetup {
namespace {

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

QString Label(const Setting& setting) { return QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, setting.label); }

QString Labels(const std::vector<const Setting*>& settings) {
  QStringList labels;
  for (const Setting* setting : settings) labels << Label(*setting);
  // The labels are joined with FormActions' translated list separator, so the list reads the same
  // as the lists that class builds.
  return labels.join(QCoreApplication::translate("cardsetup::FormActions", info_text::LIST_SEPARATOR));
}

// The file's bytes, up to one more than a file of settings may hold, or why they cannot be had.
bool ReadWhole(const QString& path, std::string& text, QString& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = file.errorString();
    return false;
  }
  // Reading one byte past MOST_SETTINGS_FILE_BYTES lets the later checks tell a file exactly at
  // the limit from a longer one, without reading a large file whole.
  text = file.read(static_cast<qint64>(MOST_SETTINGS_FILE_BYTES) + 1).toStdString();
  return true;
}

QString ProfilesFilter() { return ProfileMenu::tr("Profiles (*.json)"); }

QString DefaultDialog(QWidget* parent, ProfileMenu::Purpose purpose) {
  if (purpose == ProfileMenu::Purpose::Save) {
    QString path =
        QFileDialog::getSaveFileName(parent, ProfileMenu::tr("Save Settings As Profile"), QString(), ProfilesFilter());
    // A name typed without a suffix gets ".json", so "mine" becomes "mine.json" while "mine.txt"
    // is kept as typed. A cancelled dialog stays empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
    return path;
  }
  return QFileDialog::getOpenFileName(parent, ProfileMenu::tr("Open Settings"), QString(), ProfileMenu::OpenFilter());
}

}  // namespace

QString ProfileMenu::OpenFilter() {
  // The file dialog splits the patterns in the brackets at blanks: '?' stands for the blank of
  // "Card setup.txt".
  return ProfilesFilter() + QStringLiteral(";;") + tr("Settings files \"Card setup.txt\" (Card?setup.txt)") +
         QStringLiteral(";;") + tr("All files (*)");
}

ProfileMenu::ProfileMenu(SetupForm& form, FormActions& actions)
    : form_(form), actions_(actions), dialog_(DefaultDialog) {
  QMenu* context = form_.ContextMenu();
  // The separator goes in only when the menu already holds items, so these two items never sit
  // under a bare separator.
  if (!context->isEmpty()) context->addSeparator();
  open_ = context->addAction(tr("&Open Settings..."));
  save_ = context->addAction(tr("Save Settings As &Profile..."));
  connect(open_, &QAction::triggered, this, &ProfileMenu::OnOpen);
  connect(save_, &QAction::triggered, this, &ProfileMenu::OnSave);
  // No file is opened or saved while the reader is being talked to.
  connect(context, &QMenu::aboutToShow, this, &ProfileMenu::UpdateItems);
  connect(&form_, &SetupForm::exchangeEnded, this, &ProfileMenu::UpdateItems);
}

void ProfileMenu::UpdateItems() {
  open_->setEnabled(!form_.ExchangeRunning());
  save_->setEnabled(!form_.ExchangeRunning());
}

void ProfileMenu::OnOpen() {
  // The handlers check again because the items' enabled state is refreshed only when the menu
  // opens and when an exchange ends.
  if (form_.ExchangeRunning()) return;
  const QString path = dialog_(&form_, Purpose::Open);
  if (!path.isEmpty()) Open(path);
}

void ProfileMenu::OnSave() {
  if (form_.ExchangeRunning()) return;
  const QString path = dialog_(&form_, Purpose::Save);
  if (!path.isEmpty()) Save(path);
}

void ProfileMenu::Refuse(const QString& text) { form_.ShowMessage(text); }

bool ProfileMenu::Open(const QString& path) {
  if (form_.ExchangeRunning()) return false;
  std::string text;
  QString why;
  if (!ReadWhole(path, text, why)) {
    Refuse(tr("Cannot open %1: %2").arg(path, why));
    return false;
  }
  const SettingsFileKind kind = KindOfSettingsFile(text);
  // A non-empty reason means the text is neither a profile nor a settings file, and nothing on the
  // form changes.
  if (const SettingsText reason = NoSettingsReason(kind); !reason.empty()) {
    Refuse(tr("Cannot open %1: %2").arg(path, TranslatedMessage(reason)));
    return false;
  }
  return kind == SettingsFileKind::Profile ? OpenProfile(path, text) : OpenSettingsFile(path, text);
}

bool ProfileMenu::OpenProfile(const QString& path, const std::string& text) {
  const ProfileContents profile = ParseProfile(text);
  if (!profile.record) {
    Refuse(tr("%1 is not a valid profile: %2").arg(path, TranslatedMessage(profile.error)));
    return false;
  }
  const SettingsRecord& record = *profile.record;
  // This is worked out from the record and the keys before the fields are filled, and only handed
  // to Opened afterwards.
  const bool passwordKept = PasswordShownFor(record, actions_.keys()) == PasswordShown::NotOpened;
  std::vector<const Setting*> corrected;
  for (SettingId id : profile.corrected) corrected.push_back(&SettingOf(id));
  form_.SetInfo(corrected.empty() ? tr("Opened %1").arg(FileName(path))
                                  : tr("Opened %1; settings outside the reader's rules: %2, corrected")
                                        .arg(FileName(path), Labels(corrected)));
  {
    // The braces end the quiet reads before actions_.Opened runs.
    const SetupForm::QuietFieldReads overwritten(form_);  // every field gets the profile's value
    ShowRecord(form_, record, actions_.keys());
  }
  // After the fields have been filled: the password shown replaces none kept from the profile.
  actions_.Opened(record, passwordKept);
  return true;
}

bool ProfileMenu::OpenSettingsFile(const QString& path, const std::string& text) {
  const SettingsFileContents file = ParseSettingsFile(text);
  if (!file.record) {
    Refuse(tr("%1 is not a valid settings file: %2").arg(path, QString::fromStdString(file.error)));
    return false;
  }
  // What the file does not carry is kept from the record "Set Device" would send now: the form's
  // settings, and the spare bits of the reader last read.
  SettingsRecord collected;
  {
    // UpdateData(true) moves the field contents into the form's data, so CollectForDevice sees
    // what the form shows now.
    const SetupForm::QuietFieldReads quiet(form_);
    form_.UpdateData(true);
    CollectForDevice(form_, collected, actions_.keys());
  }
  // The file's record supplies every bit outside NotInSettingsFileMask. The bits inside the mask
  // come from the record "Set Device" would send.
  const SettingsRecord merged = WithBitsOf(*file.record, actions_.working().ForSending(collected), NotInSettingsFileMask());
  std::vector<const Setting*> kept;
  // The info line names every setting the table marks as not carried by a settings file, since
  // those keep the form's values.
  for (const Setting& setting : SettingTable()) {
    if (!setting.inSettingsFile) kept.push_back(&setting);
  }
  form_.SetInfo(tr("Opened %1; kept the form's %2 as they were").arg(FileName(path), Labels(kept)));
  const SetupForm::QuietFieldReads overwritten(form_);
  ShowRecord(form_, merged, actions_.keys());
  return true;
}

bool ProfileMenu::Save(const QString& path) {
  if (form_.ExchangeRunning()) return false;
  // A field that cannot be read or fails the content check stops the save before anything is
  // collected or written.
  if (!form_.UpdateData(true) || !form_.CheckFieldContents()) return false;
  SettingsRecord collected;
  CollectForDevice(form_, collected, actions_.keys());
  const FileWriteResult written = SaveProfile(actions_.working().ForSending(collected), path.toStdString());
  if (written.result != SaveResult::Saved) {
    // A translated refusal is shown when SaveProfile gave one; otherwise the plain reason text is
    // shown.
    const QString why = written.refusal.empty() ? QString::fromStdString(written.reason) : TranslatedMessage(written.refusal);
    Refuse(tr("Cannot save %1: %2").arg(path, why));
    return false;
  }
  // Through a link the file written is another: it is named in full.
  const QString saved = QString::fromStdString(written.path);
  form_.SetInfo(tr("Saved %1").arg(saved == path ? FileName(path) : saved));
  return true;
}

}  // namespace cardsetup
