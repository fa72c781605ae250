#include "form/setup_form.h"

#include <initializer_list>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "form/enable_rules.h"
#include "settings/setting_table.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace cardsetup {

namespace {

void ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
  box.exec();
}

constexpr int ACTION_BUTTONS[] = {ID_SET_DEVICE, ID_GET_SETTINGS, ID_SAVE_SETTINGS, ID_SET_DEFAULT};

}  // namespace

SetupForm::SetupForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_controls(std::make_unique<DialogControls>(*this, SETTINGS_FORM_TEMPLATE)),
      m_messageBox(ShowWarning) {
  LimitFields();
  UpdateData(false);
  SetInitialState();
  ConnectHandlers();
  // Every push button of the template carries the default-button style, which on Windows means
  // that Enter presses the focused button. Qt would draw one of them as the dialog's default
  // although Enter in a field presses nothing: no button is the default here, and Enter on a
  // focused button presses it (keyPressEvent).
  for (QPushButton* button : findChildren<QPushButton*>()) button->setDefault(false);
  // The keyboard starts on "Get Settings From Device": Enter at start reads the reader, and never
  // ends the program.
  GetDlgItem(ID_GET_SETTINGS)->setFocus(Qt::OtherFocusReason);
}

SetupForm::~SetupForm() = default;

void SetupForm::SetInitialState() {
  SetCheck(ID_ISO14443A_S50, true);  // it stays disabled, as the template has it
  SetCheck(ID_CR_PACKAGE, true);
  for (int id : {ID_TRACK1, ID_TRACK2, ID_TRACK3}) {
    SetCheck(id, true);
  }
  SetCheck(ID_UID_AUTO_READ, true);
  for (int id : {ID_SOUND_ON, ID_RFID_CR, ID_MAG_AUTO_READ, ID_RFID_AUTO_READ}) {
    SetCheck(id, true);
  }
  ApplyEnableRules();
}

void SetupForm::ConnectHandlers() {
  // Every check box and radio button that shows a setting: its own effect, if any, then the
  // enabled states for what the controls show now.
  for (const Setting& setting : SettingTable()) {
    if (QAbstractButton* button = m_controls->Button(setting.control)) {
      const int id = setting.control;
      connect(button, &QAbstractButton::clicked, this, [this, id] { OnCheckClicked(id); });
    }
  }
  for (int id : ACTION_BUTTONS) {
    connect(m_controls->Button(id), &QAbstractButton::clicked, this, [this, id] { RunAction(id); });
  }
  // Edits of the output length change nothing but the field itself.
}

void SetupForm::OnCheckClicked(int id) {
  if (id == ID_UID_AUTO_READ) OnUidAutoRead();
  if (id == ID_MEMORY_AUTO_READ) OnMemoryAutoRead();
  ApplyEnableRules();
}

void SetupForm::ApplyEnableRules() {
  for (const auto& [id, enabled] : EnabledByRules(*m_controls, m_outputCharHeld)) EnableItem(id, enabled);
}

void SetupForm::OnUidAutoRead() {
  // The click selects this mode alone, also where the program had checked both.
  SetCheck(ID_UID_AUTO_READ, true);
  SetCheck(ID_MEMORY_AUTO_READ, false);
  // Every field is read even when one is too long, so the write-back loses nothing typed.
  UpdateData(true);
  m_strStartAddr = QStringLiteral("0000");
  m_strBlocks = QStringLiteral("0001");
  m_strPassword = QString::fromLatin1(TRANSPORT_KEY_TEXT);
  UpdateData(false);
  m_outputCharHeld = true;
}

void SetupForm::OnMemoryAutoRead() {
  SetCheck(ID_MEMORY_AUTO_READ, true);
  SetCheck(ID_UID_AUTO_READ, false);
  m_outputCharHeld = false;
}

void SetupForm::SetAction(int buttonId, Handler handler) { m_actions[buttonId] = std::move(handler); }

void SetupForm::RunAction(int buttonId) {
  const auto it = m_actions.find(buttonId);
  if (it != m_actions.end() && it->second) {
    it->second();
  }
}

void SetupForm::SetMessageBox(MessageBoxFn messageBox) { m_messageBox = std::move(messageBox); }

void SetupForm::SetInfo(const QString& text) {
  ReadFields();
  m_strInfo = text;
  UpdateData(false);
}

void SetupForm::BeginExchange() {
  QWidget* focused = focusWidget();
  m_exchangeRunning = true;
  m_focusBeforeExchange = nullptr;
  for (int id : ACTION_BUTTONS) {
    if (focused == GetDlgItem(id)) m_focusBeforeExchange = focused;
    EnableItem(id, false);
  }
  m_focusMovedTo = focusWidget();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  emit exchangeBegan();
}

void SetupForm::EndExchange() {
  QApplication::restoreOverrideCursor();
  for (int id : ACTION_BUTTONS) EnableItem(id, true);
  if (m_focusBeforeExchange != nullptr && focusWidget() == m_focusMovedTo) {
    m_focusBeforeExchange->setFocus(Qt::OtherFocusReason);
  }
  m_exchangeRunning = false;
  emit exchangeEnded();
  if (const std::optional<int> result = std::exchange(m_closeAsked, std::nullopt)) done(*result);
}

void SetupForm::accept() {
  if (UpdateData(true)) {
    QDialog::accept();
  }
}

void SetupForm::done(int result) {
  // A frame is never cut: the form closes once the reader has been left alone.
  if (m_exchangeRunning) {
    m_closeAsked = result;
    return;
  }
  QDialog::done(result);
}

void SetupForm::keyPressEvent(QKeyEvent* event) {
  // Enter presses the focused push button; in an edit field, check box or radio button it presses
  // no button and keeps the form open.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // The keypad's Enter carries the keypad modifier; it presses the button as Return does.
    if (button != nullptr && button->isEnabled() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      button->click();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void SetupForm::OnSysCommand(int id) {
  if ((id & 0xFFF0) == ID_ABOUT_COMMAND && m_showAbout) {
    m_showAbout();
  }
}

#ifdef Q_OS_WIN

void SetupForm::AddAboutItem(const QString& text, Handler showAbout) {
  if (text.isEmpty()) {
    return;
  }
  HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
  if (menu == nullptr) {
    return;
  }
  m_showAbout = std::move(showAbout);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, ID_ABOUT_COMMAND, reinterpret_cast<LPCWSTR>(text.utf16()));
}

bool SetupForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const MSG* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_SYSCOMMAND &&
      (msg->wParam & 0xFFF0) == ID_ABOUT_COMMAND) {
    OnSysCommand(static_cast<int>(msg->wParam));
    *result = 0;
    return true;
  }
  return QDialog::nativeEvent(eventType, message, result);
}

#else

// The window manager owns the system menu here, so the About item goes into the form's own
// context menu, with the same text and mnemonic.
void SetupForm::AddAboutItem(const QString& text, Handler showAbout) {
  if (text.isEmpty()) {
    return;
  }
  m_showAbout = std::move(showAbout);
  ContextMenu()->addSeparator();
  QAction* about = ContextMenu()->addAction(text);
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(ID_ABOUT_COMMAND); });
}

#endif

QMenu* SetupForm::ContextMenu() {
  if (m_contextMenu == nullptr) {
    m_contextMenu = new QMenu(this);
  }
  return m_contextMenu;
}

void SetupForm::contextMenuEvent(QContextMenuEvent* event) {
  if (m_contextMenu == nullptr || m_contextMenu->isEmpty()) {
    QDialog::contextMenuEvent(event);
    return;
  }
  m_contextMenu->popup(event->globalPos());
  event->accept();
}

}  // namespace cardsetup
