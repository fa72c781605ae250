/*
 * Turns a dialog template into live Qt widgets on the given dialog and keeps an id-to-widget map
 * for later lookups. The constructor derives dialog base units from the template font, sizes the
 * dialog, then calls Create for each control in order and places it with MapDialogRect. Create
 * carries radio-group state across calls, so radio buttons join the most recently opened
 * QButtonGroup until one marked style::GROUP opens another. SetCheck relies on the radio-to-group
 * map that Create fills to change one radio button without disturbing the rest of its group.
 */
#include "form/dialog_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "form/dialog_font.h"

namespace cardsetup {

namespace {

constexpr int ICON_SIZE = 32;

// A template text in the language of the installed translation (as written when there is none).
QString Translated(const char* context, const char* text) {
  // A null context means no translation is wanted, and an empty text is returned as it is rather
  // than looked up.
  if (context == nullptr || *text == '\0') {
    return QString::fromUtf8(text);
  }
  return QCoreApplication::translate(context, text);
}

}  // namespace

DialogControls::DialogControls(QDialog& dialog, const DialogTemplate& tpl) {
  const QFont font = MakeDialogFont(tpl.font);
  dialog.setFont(font);
  dialog.setWindowTitle(Translated(tpl.context, tpl.caption));
  // The base units must be set before any rectangle is mapped, since the fixed size and every
  // control's geometry below are computed from them.
  m_units = BaseUnitsOf(font);
  dialog.setFixedSize(MapDialogRect({0, 0, tpl.cx, tpl.cy}, m_units).size());

  for (const ControlSpec& control : tpl.controls) {
    QWidget* widget = Create(dialog, control, tpl.context);
    widget->setGeometry(MapDialogRect(control.rect, m_units));
    if (control.kind == ControlKind::Icon) {
      // A picture keeps its template position but always takes the 32-pixel size of the pixmap
      // that Create made for it.
      widget->resize(ICON_SIZE, ICON_SIZE);
    }
    widget->setEnabled((control.styles & style::DISABLED) == 0);
    // Unnamed controls stay out of the map; for a repeated id, emplace keeps the first widget, so
    // lookups find that one.
    if (control.id != ID_STATIC) {
      m_items.emplace(control.id, widget);
    }
  }
}

QWidget* DialogControls::Create(QDialog& dialog, const ControlSpec& control, const char* context) {
  // An edit field's initial text and a picture's resource path are data, never translated.
  const bool data = control.kind == ControlKind::Edit || control.kind == ControlKind::Icon;
  const QString text = data ? QString::fromUtf8(control.text) : Translated(context, control.text);
  switch (control.kind) {
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, &dialog);
      // A focused button is not made the default on the way: only the template says which is.
      button->setAutoDefault(false);
      button->setDefault((control.styles & style::DEFAULT_BUTTON) != 0);
      if (control.id == ID_OK) {
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
      } else if (control.id == ID_CANCEL) {
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::reject);
      }
      return button;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(text, &dialog);
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(text, &dialog);
      radio->setFocusPolicy(Qt::ClickFocus);  // radio buttons are not tab stops
      // The first radio button created opens a group even without style::GROUP; later ones join
      // the current group, even with other controls in between, until one with style::GROUP opens
      // a new group.
      if ((control.styles & style::GROUP) != 0 || m_currentRadioGroup == nullptr) {
        m_currentRadioGroup = new QButtonGroup(&dialog);
      }
      m_currentRadioGroup->addButton(radio);
      m_radioGroups.emplace(radio, m_currentRadioGroup);
      return radio;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, &dialog);
      if ((control.styles & style::PASSWORD) != 0) {
        edit->setEchoMode(QLineEdit::Password);
      }
      return edit;
    }
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(text, &dialog);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(text, &dialog);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::Icon: {
      auto* picture = new QLabel(&dialog);
      picture->setPixmap(QIcon(text).pixmap(ICON_SIZE, ICON_SIZE));
      return picture;
    }
  }
  return new QWidget(&dialog);  // not reached: every kind is handled above
}

QWidget* DialogControls::GetDlgItem(int id) const {
  const auto it = m_items.find(id);
  // Returns nullptr for an unknown id, including ID_STATIC, which is never stored.
  return it == m_items.end() ? nullptr : it->second;
}

// qobject_cast yields nullptr both for a missing id and for a control of another kind.
QAbstractButton* DialogControls::Button(int id) const { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); }

QLineEdit* DialogControls::Edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

bool DialogControls::IsChecked(int id) const {
  const QAbstractButton* button = Button(id);
  return button != nullptr && button->isChecked();
}

void DialogControls::SetCheck(int id, bool checked) {
  QAbstractButton* button = Button(id);
  if (button == nullptr) {
    return;
  }
  // Blocks the button's signals until the function returns, so toggled and clicked handlers do not
  // run for a change made in code.
  const QSignalBlocker quiet(button);
  const auto group = m_radioGroups.find(button);
  if (group == m_radioGroups.end()) {
    button->setChecked(checked);
    return;
  }
  // An exclusive group would uncheck the others, and refuses to uncheck its checked button.
  group->second->setExclusive(false);
  button->setChecked(checked);
  group->second->setExclusive(true);
}

void DialogControls::EnableItem(int id, bool enabled) {
  if (QWidget* widget = GetDlgItem(id)) {
    widget->setEnabled(enabled);
  }
}

}  // namespace cardsetup
