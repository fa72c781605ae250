// Builds a dialog's widgets from its template and finds them again by control id.
#pragma once

#include <unordered_map>
#include <vector>

#include "form/dialog_template.h"
#include "form/dialog_units.h"

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QLineEdit;
class QWidget;

namespace cardsetup {

class DialogControls {
 public:
  // Sets the dialog's caption, font and fixed size and creates its controls as children, in
  // template order (which is also the tab order). A push button with id ID_OK accepts the
  // dialog, one with ID_CANCEL rejects it. The caption and the controls' texts are shown in the
  // installed translation when the template names a translation context.
  DialogControls(QDialog& dialog, const DialogTemplate& tpl);

  DialogControls(const DialogControls&) = delete;
  DialogControls& operator=(const DialogControls&) = delete;

  // The control with that id, or nullptr.
  QWidget* GetDlgItem(int id) const;
  QAbstractButton* Button(int id) const;  // nullptr unless the control is a button
  QLineEdit* Edit(int id) const;          // nullptr unless the control is an edit field

  bool IsChecked(int id) const;
  // Checks or unchecks one button without notifying and without touching the other radio
  // buttons of its group.
  void SetCheck(int id, bool checked);
  void EnableItem(int id, bool enabled);

  DialogBaseUnits BaseUnits() const { return m_units; }

 private:
  QWidget* Create(QDialog& dialog, const ControlSpec& control, const char* context);

  DialogBaseUnits m_units;
  std::unordered_map<int, QWidget*> m_items;
  std::unordered_map<QAbstractButton*, QButtonGroup*> m_radioGroups;
  QButtonGroup* m_currentRadioGroup = nullptr;
};

}  // namespace cardsetup
