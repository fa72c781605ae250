/*
 * Builds a dialog with one row per ListedEntry, in the order given. Each row keeps its index into
 * `entries_` under ENTRY_ROLE, so Chosen maps the selection back to an entry. An entry that could
 * not be read gets a greyed row showing its file name and the translated error. A readable entry
 * shows its time, action, program, outcome and changed settings, with each setting's value before
 * and after in a tooltip. Restore and Open are enabled only while a readable row is selected, and
 * they pass its entry to the callbacks given at construction.
 */
#include "form/history_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "form/entry_time.h"
#include "form/form_actions.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "text/translation.h"

namespace cardsetup {
namespace {

// Where the entry's index is kept in its row.
constexpr int ENTRY_ROLE = Qt::UserRole;

// How an entry says its send ended, in the user's words.
struct OutcomeWords {
  // The outcome code as the entry stores it, compared with the stored string.
  const char* outcome;
  // The English words, marked for translation and translated when shown.
  const char* shown;
};
constexpr OutcomeWords OUTCOME_WORDS[] = {
    {history_outcome::DONE, QT_TRANSLATE_NOOP("cardsetup::HistoryWindow", "Done")},
    {history_outcome::VERIFY_FAILED, QT_TRANSLATE_NOOP("cardsetup::HistoryWindow", "Read back otherwise")},
    {history_outcome::READ_BACK_FAILED, QT_TRANSLATE_NOOP("cardsetup::HistoryWindow", "Not read back")},
    {history_outcome::NOT_SENT, QT_TRANSLATE_NOOP("cardsetup::HistoryWindow", "Not sent")},
    {history_outcome::PENDING, QT_TRANSLATE_NOOP("cardsetup::HistoryWindow", "Unfinished")},
};

QString OutcomeText(const std::string& outcome) {
  // This is a linear scan; an outcome code that matches none of the table is shown as stored.
  for (const OutcomeWords& words : OUTCOME_WORDS) {
    if (outcome == words.outcome) return HistoryWindow::tr(words.shown);
  }
  return QString::fromStdString(outcome);
}

// The form's own actions in the user's words; the companion's by their command names.
QString ActionText(const std::string& action) {
  // translate returns its source text when no translation exists, so a stored name such as "Set
  // Device" is translated and an unknown command name comes back unchanged.
  return QCoreApplication::translate("cardsetup::FormActions", action.c_str());
}

QString SettingLabel(const std::string& name) {
  // The spare-bits key gets its own words; any other name is looked up in the setting table, and
  // an unknown name is shown as stored.
  if (name == PROFILE_SPARE_KEY) return QCoreApplication::translate("cardsetup::FormActions", info_text::SPARE_BITS);
  const Setting* setting = FindSetting(name);
  return setting != nullptr ? QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, setting->label) : QString::fromStdString(name);
}

// The settings an entry changed by their labels, and one a line with the value before and after.
void ShowChanges(QTreeWidgetItem& row, const std::vector<SettingDifference>& changed) {
  // `labels` fills the column; `lines` fills its tooltip, one setting per line.
  QStringList labels;
  QStringList lines;
  for (const SettingDifference& change : changed) {
    const QString label = SettingLabel(change.name);
    labels << label;
    // found is the value before and wanted the value after: label L with found "1" and wanted "0"
    // reads "L: 1 to 0".
    lines << HistoryWindow::tr("%1: %2 to %3").arg(label, QString::fromStdString(change.found), QString::fromStdString(change.wanted));
  }
  // An entry that changed nothing shows "none" rather than an empty cell.
  row.setText(HistoryWindow::ChangedColumn,
              changed.empty() ? HistoryWindow::tr("none") : labels.join(QCoreApplication::translate("cardsetup::FormActions", info_text::LIST_SEPARATOR)));
  row.setToolTip(HistoryWindow::ChangedColumn, lines.join(u'\n'));
}

QString FileName(const std::string& path) {
  // Only '/' is a separator: "a/b/x" gives "x", and a path without one is shown whole.
  const std::size_t slash = path.rfind('/');
  return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

HistoryWindow::HistoryWindow(QWidget* parent, const QString& readerName, std::vector<ListedEntry> entries, EntryChosen restore,
                             EntryChosen open)
    : QDialog(parent), entries_(std::move(entries)), onRestore_(std::move(restore)), onOpen_(std::move(open)) {
  setWindowTitle(tr("History"));
  auto* layout = new QVBoxLayout(this);
  auto* reader = new QLabel(readerName, this);
  // Plain text, so markup characters in the reader's name are shown literally.
  reader->setTextFormat(Qt::PlainText);
  layout->addWidget(reader);

  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setHeaderLabels({tr("Time"), tr("Action"), tr("Program"), tr("Outcome"), tr("Changed settings")});
  layout->addWidget(list_);
  // This note replaces the list when there are no entries (see the end of Fill).
  note_ = new QLabel(tr("Nothing has been sent to this reader yet: its history is empty."), this);
  layout->addWidget(note_);

  auto* buttons = new QDialogButtonBox(this);
  restore_ = buttons->addButton(tr("&Restore"), QDialogButtonBox::ActionRole);
  restore_->setToolTip(tr("Sends the settings the reader had before this entry back to it"));
  open_ = buttons->addButton(tr("&Open on Form"), QDialogButtonBox::ActionRole);
  open_->setToolTip(tr("Puts the settings the reader had before this entry on the form, without sending them"));
  buttons->addButton(QDialogButtonBox::Close);
  layout->addWidget(buttons);

  // The Close button has the reject role, so it closes the dialog through reject().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::UpdateButtons);
  connect(restore_, &QPushButton::clicked, this, [this] {
    // The button is enabled only while Chosen is non-null, but Chosen is checked again before
    // calling.
    if (const HistoryEntry* entry = Chosen()) onRestore_(*entry);
  });
  connect(open_, &QPushButton::clicked, this, [this] {
    if (const HistoryEntry* entry = Chosen()) onOpen_(*entry);
  });
  Fill();
  resize(820, 320);
}

void HistoryWindow::Fill() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const ListedEntry& listed = entries_[i];
    auto* row = new QTreeWidgetItem(list_);
    // The index is kept only in TimeColumn; Chosen reads it from there.
    row->setData(TimeColumn, ENTRY_ROLE, static_cast<qulonglong>(i));
    if (!listed.stored.entry) {
      row->setText(TimeColumn, FileName(listed.stored.file));
      row->setText(OutcomeColumn, tr("Cannot be read"));
      row->setText(ChangedColumn, TranslatedMessage(listed.stored.error));
      // With no flags the row cannot be selected, so Chosen never returns an unreadable entry.
      row->setFlags(Qt::NoItemFlags);  // listed greyed: nothing can be done with it
      continue;
    }
    const HistoryEntry& entry = *listed.stored.entry;
    row->setText(TimeColumn, EntryTimeFull(entry.time));
    row->setText(ActionColumn, ActionText(entry.action));
    row->setText(ProgramColumn, QString::fromStdString(entry.program));
    row->setText(OutcomeColumn, OutcomeText(entry.outcome));
    ShowChanges(*row, listed.changed);
  }
  // Each column as wide as its texts, with room between them.
  const int gap = 2 * list_->fontMetrics().averageCharWidth();
  // ChangedColumn is left out; as the last column it is sized by the header's stretching of its
  // last section.
  for (int column : {TimeColumn, ActionColumn, ProgramColumn, OutcomeColumn}) {
    list_->resizeColumnToContents(column);
    list_->setColumnWidth(column, list_->columnWidth(column) + gap);
  }
  list_->setVisible(!entries_.empty());
  note_->setVisible(entries_.empty());
  UpdateButtons();
}

const HistoryEntry* HistoryWindow::Chosen() const {
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  if (chosen.isEmpty()) return nullptr;
  // Only the first selected row counts.
  const std::size_t index = chosen.first()->data(TimeColumn, ENTRY_ROLE).toULongLong();
  // The pointer points into `entries_`, so it stays valid only while the window exists.
  return index < entries_.size() && entries_[index].stored.entry ? &*entries_[index].stored.entry : nullptr;
}

void HistoryWindow::UpdateButtons() {
  // Called after Fill and on each selection change, so both buttons follow the selection.
  const bool chosen = Chosen() != nullptr;
  restore_->setEnabled(chosen);
  open_->setEnabled(chosen);
}

}  // namespace cardsetup
