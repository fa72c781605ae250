// The "Reader" submenu of the form's context menu: the attached readers, listed each time it
// opens, the one in use checked. Choosing another moves the form's link onto it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "fleet/reader_in_use.h"
#include "link/reader_directory.h"

class QMenu;

namespace cardsetup {

class SetupForm;

class ReaderMenu : public QObject {
  Q_OBJECT

 public:
  // Puts the submenu first in the form's context menu. `chosen` runs after another reader has
  // been chosen.
  ReaderMenu(SetupForm& form, ReaderDirectory& readers, ReaderInUse& readerInUse, std::function<void()> chosen);

  // With more than one reader attached: which one the form uses and that another can be chosen.
  // Empty otherwise.
  QString StartNotice();

  // Moves the form's actions onto `reader`; does nothing while an exchange runs.
  void Choose(const ReaderInterface& reader);

  QMenu* menu() const { return menu_; }

 private:
  void Fill();
  QString Label(const ReaderInterface& reader) const;

  SetupForm& form_;
  ReaderDirectory& readers_;
  ReaderInUse& readerInUse_;
  std::function<void()> chosen_;
  QMenu* menu_;
};

}  // namespace cardsetup
