// Helpers for driving the settings form in tests.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "form/setup_form.h"
#include "form/typing_limit.h"

namespace cardsetup::test {

// Every control id of the form, in template order.
inline const std::vector<int> ALL_IDS = {1,    1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                         1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020,
                                         1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1030, 1031, 1032,
                                         1033, 1034, 1035, 1036, 1037, 1038, 1041};

struct ControlState {
  bool enabled = false;
  bool checked = false;
  QString text;  // edit fields only
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ControlState& s) {
  return os << "{enabled " << s.enabled << ", checked " << s.checked << ", text \"" << s.text.toStdString() << "\"}";
}

inline std::map<int, ControlState> Snapshot(const SetupForm& form) {
  std::map<int, ControlState> states;
  for (int id : ALL_IDS) {
    QWidget* w = form.GetDlgItem(id);
    ControlState s;
    s.enabled = w->isEnabled();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      s.checked = button->isChecked();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      s.text = edit->text();
    }
    states[id] = s;
  }
  return states;
}

inline void ExpectSameStates(const std::map<int, ControlState>& actual, const std::map<int, ControlState>& expected) {
  for (const auto& [id, state] : expected) {
    EXPECT_EQ(actual.at(id), state) << "control " << id;
  }
}

inline QLineEdit* EditOf(const SetupForm& form, int id) { return qobject_cast<QLineEdit*>(form.GetDlgItem(id)); }
inline QAbstractButton* ButtonOf(const SetupForm& form, int id) {
  return qobject_cast<QAbstractButton*>(form.GetDlgItem(id));
}

// A mouse click on a button: on its indicator for check boxes and radio buttons.
inline void ClickControl(const SetupForm& form, int id) {
  QWidget* w = form.GetDlgItem(id);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
}

// Replaces the whole text of an edit field as a user would: select all, then type.
inline void TypeInto(const SetupForm& form, int id, const QString& text) {
  QLineEdit* edit = EditOf(form, id);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// A shown form whose validation messages are recorded instead of shown.
class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    form->SetMessageBox([this](QWidget* parent, const QString& text) {
      EXPECT_EQ(parent, form.get());
      messages << text;
    });
    form->show();
    QApplication::processEvents();
  }

  std::unique_ptr<SetupForm> form = std::make_unique<SetupForm>();
  QStringList messages;
};

// Runs check once the next modal dialog's event loop is running (no waiting on a clock).
inline void WhenModal(std::function<void(QWidget* modal)> check) {
  QTimer::singleShot(0, [check = std::move(check)] { check(QApplication::activeModalWidget()); });
}

}  // namespace cardsetup::test
