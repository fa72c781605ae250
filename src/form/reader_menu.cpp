/*
 * Adds a "Reader" submenu at the top of the form's context menu. Each time it opens it lists the
 * attached readers, ticks the one ReaderInUse finds among them, and lets the user pick another
 * reader between exchanges. Choose records the pick and calls chosen_ only when it differs from
 * the reader in use before. StartNotice builds the line naming the reader in use, and only when
 * several readers are attached.
 */
#include "form/reader_menu.h"

#include <QAction>
#include <QMenu>

#include "fleet/reader_selection.h"
#include "form/setup_form.h"
#include "text/printable_text.h"

namespace cardsetup {
namespace {

// A text from the reader shown in a menu item as it is: "&" is not a mnemonic there, and control
// characters and direction overrides are written out rather than acted on.
QString Plain(const std::string& text) { return PrintableText(QString::fromStdString(text)).replace(u'&', QStringLiteral("&&")); }

}  // namespace

ReaderMenu::ReaderMenu(SetupForm& form, ReaderDirectory& readers, ReaderInUse& readerInUse, std::function<void()> chosen)
    : form_(form), readers_(readers), readerInUse_(readerInUse), chosen_(std::move(chosen)) {
  QMenu* context = form_.ContextMenu();
  menu_ = new QMenu(tr("Reader"), context);
  // With an empty menu, value(0) gives a null action and insertMenu then appends, so the submenu
  // comes first in either case.
  context->insertMenu(context->actions().value(0), menu_);
  // The readers are looked for each time the submenu opens: they come and go.
  connect(menu_, &QMenu::aboutToShow, this, &ReaderMenu::Fill);
}

QString ReaderMenu::StartNotice() {
  const std::vector<ReaderInterface> readers = readers_.List();
  // One or no reader attached, or no reader in use among them, gives an empty notice.
  if (!SeveralReaders(readers)) return {};
  const std::optional<ReaderInterface> inUse = readerInUse_.Among(readers);
  if (!inUse) return {};
  const QString path = PrintableText(QString::fromStdString(inUse->path));
  if (inUse->serial.empty()) {
    return tr("Reader in use: %1, no serial number; another can be chosen under Reader in the context menu").arg(path);
  }
  return tr("Reader in use: %1, serial %2; another can be chosen under Reader in the context menu")
      .arg(path, PrintableText(QString::fromStdString(inUse->serial)));
}

void ReaderMenu::Choose(const ReaderInterface& reader) {
  if (form_.ExchangeRunning()) return;
  const std::optional<ReaderInterface> before = readerInUse_.Among(readers_.List());
  // With no reader in use before, any pick counts as another reader, so chosen_ runs then too.
  const bool another = !before || !SameReader(*before, reader);
  readerInUse_.Choose(reader);
  if (another && chosen_) chosen_();
}

QString ReaderMenu::Label(const ReaderInterface& reader) const {
  // An index of 0 is shown as "-". A full label looks like "2  /dev/hidraw3  Maker Model  serial
  // 123", and any part whose text is empty is left out.
  QString label = (reader.index != 0 ? QString::number(reader.index) : QStringLiteral("-")) + QStringLiteral("  ") +
                  Plain(reader.path);
  QString name = Plain(reader.manufacturer);
  if (!reader.product.empty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + Plain(reader.product);
  if (!name.isEmpty()) label += QStringLiteral("  ") + name;
  if (!reader.serial.empty()) label += QStringLiteral("  ") + tr("serial %1").arg(Plain(reader.serial));
  if (!reader.openable) label += QStringLiteral("  ") + tr("(cannot be opened)");
  return label;
}

void ReaderMenu::Fill() {
  menu_->clear();
  const std::vector<ReaderInterface> readers = readers_.List();
  if (readers.empty()) {
    // The disabled placeholder keeps the submenu from opening empty when no reader is found.
    menu_->addAction(tr("No reader found"))->setEnabled(false);
    return;
  }
  const std::optional<ReaderInterface> inUse = readerInUse_.Among(readers);
  for (const ReaderInterface& reader : readers) {
    QAction* item = menu_->addAction(Label(reader));
    item->setCheckable(true);
    item->setChecked(inUse && SameReader(reader, *inUse));
    // Another reader is chosen between exchanges only.
    item->setEnabled(reader.openable && !form_.ExchangeRunning());
    // The reader is captured by value, so each item keeps its own copy even after readers is gone.
    connect(item, &QAction::triggered, this, [this, reader] { Choose(reader); });
  }
}

}  // namespace cardsetup
