// "Test Reader..." in the form's context menu: opens the test window beside the form, or brings it
// back to the front with the keyboard focus when it is open.
#pragma once

#include <QObject>
#include <QPointer>

#include "form/layout_check_view.h"
#include "link/clock.h"

class QAction;

namespace cardsetup {

class FormActions;
class ReaderTestWindow;
class SetupForm;

class ReaderTestItem : public QObject {
  Q_OBJECT

 public:
  // Adds the item to the form's context menu, after a separator, after what is there. The window
  // times the reader's characters on `clock` and finds the desk's layout with `findLayout`.
  ReaderTestItem(SetupForm& form, FormActions& actions, Clock& clock, LayoutFinder findLayout);
  ~ReaderTestItem() override;

  void Open();

  QAction* item() const { return item_; }
  // The window, once opened; none before.
  ReaderTestWindow* window() const;

 private:
  SetupForm& form_;
  FormActions& actions_;
  Clock& clock_;
  LayoutFinder findLayout_;
  QAction* item_;
  QPointer<ReaderTestWindow> window_;
};

// The layout in force as the program finds it (typing/layout_in_force.h).
LayoutInForce LayoutOfThisDesk();

}  // namespace cardsetup
