// The settings form: every reader option on one modal dialog, its bound text fields, the enabling
// of its controls by the record rules, and the hooks for its four actions, its context menu and
// its About item.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

#include "form/dialog_controls.h"
#include "form/settings_form_template.h"
#include "settings/settings_record.h"

class QMenu;

namespace cardsetup {

// The password field holds the six password bytes as hex digits, two a byte.
inline constexpr int PASSWORD_HEX_DIGITS = 2 * static_cast<int>(PASSWORD_SIZE);

// The MIFARE Classic transport key as the password field shows it.
inline constexpr char TRANSPORT_KEY_TEXT[] = "FFFFFFFFFFFF";

// Command id of the About item (in the system menu on Windows, in the context menu elsewhere).
inline constexpr int ID_ABOUT_COMMAND = 0x10;

class SetupForm : public QDialog {
  Q_OBJECT

 public:
  // Shows a field-validation message to the user and returns when it has been acknowledged.
  using MessageBoxFn = std::function<void(QWidget* parent, const QString& text)>;
  using Handler = std::function<void()>;

  explicit SetupForm(QWidget* parent = nullptr);
  ~SetupForm() override;

  // The bound text fields, in exchange order (see setup_form_exchange.cpp for controls and limits).
  QString m_strCharDelay{"3"};
  QString m_strStartAddr{"0000"};
  QString m_strBlocks{"0001"};
  QString m_strPassword{TRANSPORT_KEY_TEXT};
  QString m_strSS1{"%"};
  QString m_strSS2{";"};
  QString m_strSS3{"+"};
  QString m_strES1{"?"};
  QString m_strES2{"?"};
  QString m_strES3{"?"};
  QString m_strInfo;
  QString m_strRfidES;
  QString m_strRfidSS;
  QString m_strOutLength{"32"};

  // Controls by id.
  QWidget* GetDlgItem(int id) const { return m_controls->GetDlgItem(id); }
  bool IsChecked(int id) const { return m_controls->IsChecked(id); }
  void SetCheck(int id, bool checked) { m_controls->SetCheck(id, checked); }
  void EnableItem(int id, bool enabled) { m_controls->EnableItem(id, enabled); }
  const DialogControls& Controls() const { return *m_controls; }

  // With toMembers true reads every bound field into its member, in exchange order. Every field
  // is read, even after one that is too long; the first too-long field gets the message and the
  // focus with its text selected, and the result is false. With toMembers false writes every
  // member into its control (text is never cut) and returns true.
  bool UpdateData(bool toMembers);

  // While one of these lives, UpdateData(true) reads the fields without a message and without
  // moving the focus: for an action that overwrites every field anyway.
  class QuietFieldReads {
   public:
    explicit QuietFieldReads(SetupForm& form) : form_(form) { ++form_.m_quietReads; }
    ~QuietFieldReads() { --form_.m_quietReads; }
    QuietFieldReads(const QuietFieldReads&) = delete;
    QuietFieldReads& operator=(const QuietFieldReads&) = delete;

   private:
    SetupForm& form_;
  };

  // After UpdateData(true): checks, in exchange order, that each number field (character delay,
  // start block, block count, output length) holds a plain decimal number from 0 to 255, and, while
  // memory reading is selected, that the password is 12 hex digits or empty. The first that does
  // not gets its message and the focus with its text selected, and the result is false.
  bool CheckFieldContents();

  // Enables exactly the controls that the record rules let count, for what the check boxes and
  // radio buttons show now (form/enable_rules.h). Run at start, after every click on one of them,
  // and whenever a record is shown.
  void ApplyEnableRules();

  // Shows an outcome in the information line, keeping whatever was typed into the other fields
  // (a field too long for its limit keeps its text too, without a message).
  void SetInfo(const QString& text);

  // An exchange with the reader runs off the window's thread between these two calls. Meanwhile the
  // four action buttons are disabled, the busy cursor shows, and closing the form waits: the form
  // closes when EndExchange is called. EndExchange gives the keyboard focus back to the button that
  // had it, when disabling moved it away and nothing has moved it since.
  void BeginExchange();
  void EndExchange();
  bool ExchangeRunning() const { return m_exchangeRunning; }

  // The handler run by a click on one of the action buttons (ID_SET_DEVICE, ID_GET_SETTINGS,
  // ID_SAVE_SETTINGS, ID_SET_DEFAULT). Until one is set, the click does nothing.
  void SetAction(int buttonId, Handler handler);

  // Replaces the message box of the field validation (tests record the message instead).
  void SetMessageBox(MessageBoxFn messageBox);
  // Shows `text` in that message box and returns when it has been acknowledged.
  void ShowMessage(const QString& text) { m_messageBox(this, text); }

  // The form's context menu (right click), made on first use.
  QMenu* ContextMenu();

  // Adds the About item with this text, after a separator; an empty text adds nothing.
  void AddAboutItem(const QString& text, Handler showAbout);
  // Runs a system command; ID_ABOUT_COMMAND (low four bits ignored) shows the About box.
  void OnSysCommand(int id);

 public slots:
  // "EXIT": closes only when the bound fields read without error.
  void accept() override;
  // Ends the form, or, while an exchange runs, once it has ended.
  void done(int result) override;

 signals:
  void exchangeBegan();
  void exchangeEnded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

 private:
  void LimitFields();
  // Reads every bound field into its member; the first that is too long, or none.
  struct TooLong {
    int id;
    int limit;
  };
  std::optional<TooLong> ReadFields();
  void SelectField(int id);
  void SetInitialState();
  void ConnectHandlers();
  void RunAction(int buttonId);

  void OnCheckClicked(int id);
  void OnUidAutoRead();
  void OnMemoryAutoRead();

  std::unique_ptr<DialogControls> m_controls;
  std::map<int, Handler> m_actions;
  MessageBoxFn m_messageBox;
  Handler m_showAbout;
  QMenu* m_contextMenu = nullptr;
  int m_quietReads = 0;
  bool m_outputCharHeld = false;  // greyed by a click on "UID Auto-Read" until one on memory reading
  bool m_exchangeRunning = false;
  QWidget* m_focusBeforeExchange = nullptr;
  QWidget* m_focusMovedTo = nullptr;
  std::optional<int> m_closeAsked;  // the result to close with once the exchange has ended
};

}  // namespace cardsetup
