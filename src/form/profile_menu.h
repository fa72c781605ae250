// "Open Settings..." and "Save Settings As Profile..." in the form's context menu. A profile opened
// becomes the working record, so that "Set Device" sends it back exactly as it is; a
// "Card setup.txt" opened puts its settings on the form and leaves the ones it does not carry as
// the form had them. Saving writes the record "Set Device" would send, as a profile.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace cardsetup {

class FormActions;
class SetupForm;

class ProfileMenu : public QObject {
  Q_OBJECT

 public:
  enum class Purpose { Open, Save };
  // Asks for a file; an empty result when the user cancelled.
  using FileDialogFn = std::function<QString(QWidget* parent, Purpose purpose)>;

  // Adds the two items to the form's context menu, after what is there.
  ProfileMenu(SetupForm& form, FormActions& actions);

  // The name filters the "Open Settings" dialog offers, ";;" between them, as QFileDialog takes
  // them: profiles, "Card setup.txt" files, and every file.
  static QString OpenFilter();

  // Replaces the file dialog (tests name the file instead).
  void SetFileDialog(FileDialogFn dialog) { dialog_ = std::move(dialog); }

  // The items' handlers: ask for a file, then Open or Save it. Nothing happens while an exchange
  // runs.
  void OnOpen();
  void OnSave();

  // Puts the settings of a profile or a "Card setup.txt" at `path` on the form. A file that
  // cannot be read or is not valid leaves the form as it was and gets a message box; false then.
  bool Open(const QString& path);
  // Writes the record "Set Device" would send as a profile at `path`. False when a field holds
  // what cannot be sent (the user has been told) or the file cannot be written (a message box).
  bool Save(const QString& path);

  QAction* openItem() const { return open_; }
  QAction* saveItem() const { return save_; }

 private:
  void UpdateItems();
  bool OpenProfile(const QString& path, const std::string& text);
  bool OpenSettingsFile(const QString& path, const std::string& text);
  void Refuse(const QString& text);

  SetupForm& form_;
  FormActions& actions_;
  FileDialogFn dialog_;
  QAction* open_;
  QAction* save_;
};

}  // namespace cardsetup
