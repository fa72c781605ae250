// The history of the reader in use, newest first: when each entry was written, the action and the
// program that sent it, how it ended and the settings it changed. "Restore" sends the chosen
// entry's "before" back to the reader; "Open on Form" puts it on the form without sending. An entry
// that cannot be read is listed greyed, with why.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include "settings/history_listing.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace cardsetup {

class HistoryWindow : public QDialog {
  Q_OBJECT

 public:
  enum Column { TimeColumn, ActionColumn, ProgramColumn, OutcomeColumn, ChangedColumn };
  using EntryChosen = std::function<void(const HistoryEntry& entry)>;

  // `readerName` says which reader the entries are of; `restore` and `open` get the chosen entry.
  HistoryWindow(QWidget* parent, const QString& readerName, std::vector<ListedEntry> entries, EntryChosen restore,
                EntryChosen open);

  // The entry chosen in the list; none while none is.
  const HistoryEntry* Chosen() const;

  QTreeWidget* list() const { return list_; }
  QLabel* note() const { return note_; }
  QPushButton* restoreButton() const { return restore_; }
  QPushButton* openButton() const { return open_; }

 private:
  void Fill();
  void UpdateButtons();

  std::vector<ListedEntry> entries_;
  EntryChosen onRestore_;
  EntryChosen onOpen_;
  QTreeWidget* list_;
  QLabel* note_;
  QPushButton* restore_;
  QPushButton* open_;
};

}  // namespace cardsetup
