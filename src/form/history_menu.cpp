/*
 * Adds "Undo Last Set Device" and "History..." to the form's context menu and greys them unless a
 * history store is set, no exchange runs and the reader in use is attached; undo also needs a last
 * change for that reader. Undo passes that entry to FormActions::SendBack. History opens a modal
 * HistoryWindow whose Restore and Open buttons close it, then call SendBack or OpenRecord. Only
 * one window is open at a time: `window_` is a QPointer, so it becomes null once the window
 * deletes itself after closing.
 */
#include "form/history_menu.h"

#include <QAction>
#include <QMenu>

#include "form/entry_time.h"
#include "form/form_actions.h"
#include "form/setup_form.h"
#include "session/send_history.h"
#include "settings/history_listing.h"
#include "text/printable_text.h"

namespace cardsetup {

HistoryMenu::HistoryMenu(SetupForm& form, FormActions& actions, ReaderDirectory& readers, ReaderInUse& readerInUse)
    : form_(form), actions_(actions), readers_(readers), readerInUse_(readerInUse) {
  QMenu* context = form_.ContextMenu();
  context->addSeparator();  // the menu leaves it out while nothing comes before it
  undo_ = context->addAction(tr("&Undo Last Set Device"));
  history_ = context->addAction(tr("&History..."));
  connect(undo_, &QAction::triggered, this, &HistoryMenu::OnUndo);
  connect(history_, &QAction::triggered, this, &HistoryMenu::OnHistory);
  // The greying is worked out again at each menu opening and after each exchange, so it follows
  // the history store and the reader chosen since.
  connect(context, &QMenu::aboutToShow, this, &HistoryMenu::UpdateItems);
  connect(&form_, &SetupForm::exchangeEnded, this, &HistoryMenu::UpdateItems);
  UpdateItems();
}

std::optional<HistoryReader> HistoryMenu::ReaderNow() {
  // The reader in use is looked up among the readers listed now, so a reader that has been
  // detached gives none.
  const std::optional<ReaderInterface> inUse = readerInUse_.Among(readers_.List());
  if (!inUse) return std::nullopt;
  return HistoryReaderOf(inUse->identity());
}

QString HistoryMenu::ReaderName() {
  const std::optional<ReaderInterface> inUse = readerInUse_.Among(readers_.List());
  if (!inUse) return {};
  const QString path = PrintableText(QString::fromStdString(inUse->path));
  if (inUse->serial.empty()) return tr("Reader %1, no serial number").arg(path);
  return tr("Reader %1, serial %2").arg(path, PrintableText(QString::fromStdString(inUse->serial)));
}

void HistoryMenu::UpdateItems() {
  HistoryStore* store = actions_.history();
  // ReaderNow is asked only when a store exists and no exchange runs; otherwise `reader` is empty
  // and both items are greyed.
  const std::optional<HistoryReader> reader = store != nullptr && !form_.ExchangeRunning() ? ReaderNow() : std::nullopt;
  undo_->setEnabled(reader && LastChange(*store, *reader));
  history_->setEnabled(reader.has_value());
}

void HistoryMenu::OnUndo() {
  HistoryStore* store = actions_.history();
  // The checks UpdateItems made are repeated here because the handler is public and can be called
  // without the menu.
  if (form_.ExchangeRunning() || store == nullptr) return;
  const std::optional<HistoryReader> reader = ReaderNow();
  const std::optional<HistoryEntry> last = reader ? LastChange(*store, *reader) : std::nullopt;
  if (!last) return;  // the item is greyed then
  actions_.SendBack(*last, history_action::UNDO);
}

void HistoryMenu::OnHistory() {
  HistoryStore* store = actions_.history();
  // A non-null `window_` means a history window is still open, so a second one is not created.
  if (form_.ExchangeRunning() || store == nullptr || window_) return;
  const std::optional<HistoryReader> reader = ReaderNow();
  if (!reader) return;
  // Either button closes the window first: the form shows what came of it.
  const auto restore = [this](const HistoryEntry& entry) {
    // The entry is copied before close(), because close() schedules the window, which owns the
    // entries, for deletion.
    const HistoryEntry chosen = entry;
    window_->close();
    actions_.SendBack(chosen, history_action::RESTORE);
  };
  const auto open = [this](const HistoryEntry& entry) {
    const HistoryEntry chosen = entry;
    window_->close();
    // The entry's time is written short against the clock's current time, as EntryTimeShort
    // decides.
    actions_.OpenRecord(chosen.before,
                        tr("Opened the settings the reader had at %1").arg(EntryTimeShort(chosen.time, actions_.history()->clock().NowMs())));
  };
  // The reader's name and history are taken once, here; the window does not follow later changes.
  window_ = new HistoryWindow(&form_, ReaderName(), ReaderHistory(*store, *reader), restore, open);
  window_->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once, so the callbacks run later, when a button is pressed.
  window_->open();  // modal to the form: nothing else is done on it meanwhile
}

}  // namespace cardsetup
