// Driving the running program in the app tests: modal dialogs and the About item.
#pragma once

#include <functional>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/about_box.h"
#include "form/setup_form.h"

namespace cardsetup::app_testing {

// Runs check once the next modal dialog's event loop is running (no waiting on a clock).
inline void WhenModal(std::function<void(QWidget* modal)> check) {
  QTimer::singleShot(0, [check = std::move(check)] { check(QApplication::activeModalWidget()); });
}

// On the running form: opens the context menu, takes its last item (the About item), triggers it,
// hands the About box to `inspect` while it is shown, and returns the item's text once the box
// has closed. `inspect` must close the box.
inline QString ShowAboutFromContextMenu(SetupForm& form, const std::function<void(AboutBox& box)>& inspect) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&form, &event);
  auto* menu = form.findChild<QMenu*>();
  if (menu == nullptr) {
    ADD_FAILURE() << "the form has no context menu";
    return {};
  }
  QAction* about = menu->actions().last();
  const QString text = about->text();
  menu->close();
  WhenModal([&inspect](QWidget* modal) {
    auto* box = qobject_cast<AboutBox*>(modal);
    ASSERT_NE(box, nullptr);
    inspect(*box);
  });
  about->trigger();  // returns when the About box has closed
  return text;
}

}  // namespace cardsetup::app_testing
