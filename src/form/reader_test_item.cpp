/*
 * Adds "Test Reader..." to the form's context menu and builds the test window only on the first
 * Open. The window is held in a QPointer, so a window destroyed elsewhere reads as none and is
 * built again on the next Open.
 */
#include "form/reader_test_item.h"

#include <QAction>
#include <QMenu>

#include "form/reader_test_window.h"
#include "form/setup_form.h"

namespace cardsetup {

LayoutInForce LayoutOfThisDesk() { return FindLayoutInForce(); }

ReaderTestItem::ReaderTestItem(SetupForm& form, FormActions& actions, Clock& clock, LayoutFinder findLayout)
    : form_(form), actions_(actions), clock_(clock), findLayout_(std::move(findLayout)) {
  QMenu* context = form_.ContextMenu();
  if (!context->isEmpty()) context->addSeparator();
  item_ = context->addAction(tr("&Test Reader..."));
  connect(item_, &QAction::triggered, this, &ReaderTestItem::Open);
}

ReaderTestItem::~ReaderTestItem() { delete window_; }

ReaderTestWindow* ReaderTestItem::window() const { return window_.data(); }

void ReaderTestItem::Open() {
  if (!window_) window_ = new ReaderTestWindow(form_, actions_, clock_, findLayout_);
  window_->Open();
}

}  // namespace cardsetup
