// A settings form wired to a virtual reader on a manual clock, driven as a user would. The reader
// answers at once unless the test holds its answer back (`late`).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "form/form_actions.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "late_reader.h"
#include "link/clock.h"
#include "link/reader_link.h"
#include "link/virtual_reader.h"
#include "settings/des_block.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup::testing {

// Distinctive sealing keys, so that a wrong key or filler shows in every sealed byte.
inline SealKeys TestKeys() {
  SealKeys keys;
  keys.deviceKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  keys.sealFiller = {0xA5, 0x5A};
  return keys;
}

// The plain block under a record's sealed password: the six password bytes, then the filler.
inline std::array<std::uint8_t, 8> Unseal(const SettingsRecord& r) {
  std::array<std::uint8_t, 8> block{};
  std::copy_n(r.data() + offset::PASSWORD, PASSWORD_SIZE, block.begin());
  block[6] = r[offset::PASSWORD_TAIL];
  block[7] = r[offset::PASSWORD_TAIL + 1];
  DesBlock(block.data(), TestKeys().deviceKey.data(), DES_DECRYPT);
  return block;
}

class FormFixture : public ::testing::Test {
 protected:
  FormFixture()
      : reader(clock, SealedFactoryDefaults(TestKeys())),
        late(reader),
        link(late, clock),
        actions(form, link, clock, TestKeys(), SettingsPath()) {
    form.SetMessageBox([this](QWidget*, const QString& text) { messages << text; });
    actions.Install();
    form.show();
  }

  std::string SettingsPath() const { return (folder.path() + QStringLiteral("/Card setup.txt")).toStdString(); }

  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(form.GetDlgItem(id)); }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form.GetDlgItem(id)); }
  QString Text(int id) const { return Edit(id)->text(); }
  QString Info() const { return Text(ID_INFO); }

  // Clicks a button and, when that started an exchange with the reader, waits for it to end.
  void Click(int id) {
    QTest::mouseClick(Button(id), Qt::LeftButton);
    WaitForExchange();
  }
  // Runs the event loop until the running exchange (if any) has ended and its outcome is shown.
  void WaitForExchange() {
    if (!form.ExchangeRunning()) return;
    QSignalSpy ended(&form, &SetupForm::exchangeEnded);
    EXPECT_TRUE(ended.wait(10000)) << "the exchange did not end";
  }
  // Replaces a field's text by typing, as a user would (limits apply).
  void Type(int id, const QString& text) {
    QLineEdit* edit = Edit(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
      // QTest maps only ASCII characters to keys; others arrive as text, as from an input method.
      if (c.unicode() < 0x80) {
        QTest::keyClick(edit, c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  // Sets a check box or radio button to the wanted state by clicking it when needed.
  void SetChecked(int id, bool checked) {
    if (Button(id)->isChecked() != checked) Click(id);
  }

  QTemporaryDir folder;
  ManualClock clock;
  VirtualReader reader;
  LateReader late;
  ReaderLink link;
  SetupForm form;
  FormActions actions;
  QStringList messages;
};

}  // namespace cardsetup::testing
