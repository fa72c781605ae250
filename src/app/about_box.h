// Dialog 100: the About box.
#pragma once

#include <memory>

#include <QDialog>

#include "form/dialog_controls.h"

namespace cardsetup {

extern const DialogTemplate ABOUT_BOX_TEMPLATE;

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
  ~AboutBox() override;

  // Looks the control up by id through the DialogControls that the constructor built.
  QWidget* GetDlgItem(int id) const { return m_controls->GetDlgItem(id); }

 private:
  // Made in the constructor from ABOUT_BOX_TEMPLATE and kept for the dialog's whole life.
  std::unique_ptr<DialogControls> m_controls;
};

}  // namespace cardsetup
