// "Undo Last Set Device" and "History..." in the form's context menu, for the reader in use.
// "Undo Last Set Device" sends back what the reader held before its last change the history
// knows of, whichever program or action made it (an undo or a restore too, so that a second undo
// takes the first back); it is greyed while the reader in use has no such entry. "History..."
// opens the reader's history (history_window.h).
#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "fleet/reader_in_use.h"
#include "form/history_window.h"
#include "link/reader_directory.h"
#include "settings/history_entry.h"

class QAction;

namespace cardsetup {

class FormActions;
class SetupForm;

class HistoryMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the two items to the form's context menu, after a separator.
  HistoryMenu(SetupForm& form, FormActions& actions, ReaderDirectory& readers, ReaderInUse& readerInUse);

  // Enables the items for the reader in use and its history as they are now: at each opening of
  // the context menu, after each exchange, and (called by whoever chooses readers) when another
  // reader has been chosen.
  void UpdateItems();

  // The items' handlers; nothing happens while an exchange runs.
  void OnUndo();
  void OnHistory();

  QAction* undoItem() const { return undo_; }
  QAction* historyItem() const { return history_; }
  // The history window while it is open.
  HistoryWindow* window() const { return window_; }

 private:
  // The reader in use as its history names it; none when it is not attached.
  std::optional<HistoryReader> ReaderNow();
  QString ReaderName();

  SetupForm& form_;
  FormActions& actions_;
  ReaderDirectory& readers_;
  ReaderInUse& readerInUse_;
  QAction* undo_;
  QAction* history_;
  QPointer<HistoryWindow> window_;
};

}  // namespace cardsetup
