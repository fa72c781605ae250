// The form's texts under each language: as written with no translation (C and English locales),
// all translated and each fitting its control with the Simplified Chinese one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include "fleet/reader_in_use.h"
#include "form/reader_menu.h"
#include "form/typing_limit.h"
#include "link/forwarding_transport.h"
#include "link/reader_directory.h"
#include "text/translation.h"
#include "reader_form_fixture.h"

namespace cardsetup::testing {
namespace {

// Codes that read the same in every language.
const QStringList SAME_IN_EVERY_LANGUAGE = {"ISO14443A-S50", "TRK1", "TRK2", "TRK3", "SS:", "ES:"};

// Edit fields and icons carry no text of their own, so the text checks skip them.
bool HasText(ControlKind kind) { return kind != ControlKind::Edit && kind != ControlKind::Icon; }

// The form's controls in template order (they are its only direct child widgets until a menu is
// added).
std::vector<QWidget*> ControlsInOrder(const QDialog& dialog) {
  // Direct children only, so that no widget a control creates inside itself shifts the index
  // pairing each widget with its template entry.
  const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  return {children.begin(), children.end()};
}

// Reads the shown text from whichever kind of control this is; any other widget gives an empty
// string.
QString TextOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  return {};
}

// The width a control leaves for its text: check boxes and radio buttons without their indicator,
// push buttons inside their frame.
int TextRoom(QWidget* widget) {
  // initFrom copies the widget's rectangle, palette, font metrics and state into the option, so
  // the style measures the real control.
  QStyleOptionButton option;
  option.initFrom(widget);
  if (qobject_cast<QCheckBox*>(widget) != nullptr) {
    return widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget).width();
  }
  if (qobject_cast<QRadioButton*>(widget) != nullptr) {
    return widget->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, widget).width();
  }
  if (qobject_cast<QPushButton*>(widget) != nullptr) {
    return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width();
  }
  if (qobject_cast<QGroupBox*>(widget) != nullptr) {
    return widget->width() - 2 * widget->fontMetrics().height();  // the title sits indented on the frame
  }
  // Labels and anything else get the width inside their frame.
  return widget->contentsRect().width();
}

// The C and English locales install no translation, so every text control must show exactly its
// template text. The checks by hand pair known texts with ids and indices independently of the
// template table.
TEST(FormTranslation, CAndEnglishLocalesShowEveryTextAsWritten) {
  for (const char* locale : {"C", "en_US", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    const Translation translation{QLocale(QString::fromLatin1(locale))};
    EXPECT_FALSE(translation.Installed());

    SetupForm form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(SETTINGS_FORM_TEMPLATE.caption));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("VARDA Setup Tools v1.5     "));  // five trailing spaces
    const std::vector<QWidget*> controls = ControlsInOrder(form);
    // The counts must match, so child i lines up with template entry i in the loop.
    ASSERT_EQ(controls.size(), SETTINGS_FORM_TEMPLATE.controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ControlSpec& control = SETTINGS_FORM_TEMPLATE.controls[i];
      if (HasText(control.kind)) {
        EXPECT_EQ(TextOf(controls[i]), QString::fromUtf8(control.text)) << "control " << i;
      }
    }
    // A few by hand, so that the table cannot vouch for itself.
    EXPECT_EQ(TextOf(form.GetDlgItem(ID_GET_SETTINGS)), QStringLiteral("Get Settings From Device"));
    EXPECT_EQ(TextOf(form.GetDlgItem(ID_RFID_CR)), QStringLiteral("RFID CR "));
    EXPECT_EQ(TextOf(controls[2]), QStringLiteral("Settings"));                  // the outer group box
    EXPECT_EQ(TextOf(controls[38]), QStringLiteral("Character Delay (100ms)"));  // a label
  }
}

// Under zh_CN every text must differ from its source unless it is one of the shared codes, and its
// drawn width must fit the room TextRoom measures. The form is shown first so sizes and styles are
// settled before measuring.
TEST(FormTranslation, ChineseTranslatesEveryTextAndEachFitsItsControl) {
  const Translation translation{QLocale(QStringLiteral("zh_CN"))};
  ASSERT_TRUE(translation.Installed());

  SetupForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("VARDA 设置工具 v1.5     "));
  EXPECT_EQ(TextOf(form.GetDlgItem(ID_EXIT)), QString::fromUtf8("退出"));
  EXPECT_EQ(TextOf(form.GetDlgItem(ID_GET_SETTINGS)), QString::fromUtf8("从设备读取设置"));

  const std::vector<QWidget*> controls = ControlsInOrder(form);
  ASSERT_EQ(controls.size(), SETTINGS_FORM_TEMPLATE.controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlSpec& control = SETTINGS_FORM_TEMPLATE.controls[i];
    if (!HasText(control.kind)) continue;
    const QString source = QString::fromUtf8(control.text);
    const QString shown = TextOf(controls[i]);
    SCOPED_TRACE(source.toStdString());
    if (SAME_IN_EVERY_LANGUAGE.contains(source)) {
      EXPECT_EQ(shown, source);
    } else {
      EXPECT_NE(shown, source) << "not translated";
      EXPECT_FALSE(shown.isEmpty());
    }
    // horizontalAdvance gives the pixel width of the text in the control's own font.
    const int width = controls[i]->fontMetrics().horizontalAdvance(shown);
    EXPECT_LE(width, TextRoom(controls[i])) << shown.toStdString() << " does not fit its control";
  }

  const QString path = qEnvironmentVariable("CARD_SETUP_SCREENSHOT_ZH_CN");
  if (!path.isEmpty()) {
    EXPECT_TRUE(form.grab().toImage().save(path, "PNG")) << path.toStdString();
  }
}

// Closing the form with an over-long field raises the field message. A zero-delay timer inspects
// the modal box once its event loop runs, records its text and Ok button, and accepts it so
// form.accept() can return.
TEST(FormTranslation, TheFieldMessageBoxSpeaksTheLanguageDownToItsButton) {
  struct Case {
    const char* locale;
    const char* message;
    const char* button;
  };
  const Case cases[] = {
      {"C", "Please enter no more than 2 characters.", "OK"},
      {"zh_CN", "请输入不超过 2 个字符。", "确定"},  // Qt's own catalogue for the standard button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Translation translation{QLocale(QString::fromLatin1(c.locale))};
    SetupForm form;
    form.show();
    // SetTextUncut puts three characters into a two-character field, which typing could not do.
    TypingLimit::SetTextUncut(qobject_cast<QLineEdit*>(form.GetDlgItem(ID_OUT_LENGTH)), QStringLiteral("100"));
    QString message;
    QString button;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      message = box->text();
      // The mnemonic ampersand is removed so the button text compares as shown.
      button = box->button(QMessageBox::Ok)->text().remove('&');
      box->accept();
    });
    form.accept();  // "EXIT" checks the fields first
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    EXPECT_EQ(button, QString::fromUtf8(c.button));
    EXPECT_TRUE(form.isVisible());  // the too-long field keeps it open
  }
}

// Drives the form into each outcome it reports and returns what it showed, by information text
// (and by the field-length message).
class MessagesTest : public FormFixture {
 protected:
  // Runs every outcome in turn and records the information text each one leaves, keyed by its
  // untranslated info_text constant, with the field-length message under "length". The reader's
  // status, its plug and the character-delay field are put back, so the sequence can run again.
  std::map<std::string, QString> Outcomes() {
    std::map<std::string, QString> shown;
    Click(ID_SET_DEVICE);
    shown[info_text::SETUP_SUCCESS] = Info();
    Click(ID_GET_SETTINGS);
    shown[info_text::READ_SUCCESS] = Info();
    Click(ID_SAVE_SETTINGS);
    shown[info_text::SAVED] = Info();
    reader.model().status = 0x42;  // the reader refuses
    Click(ID_SET_DEVICE);
    shown[info_text::SETUP_FAIL] = Info();
    Click(ID_GET_SETTINGS);
    shown[info_text::READ_FAIL] = Info();
    reader.model().status = 0;
    reader.Unplug();
    Click(ID_GET_SETTINGS);
    shown[info_text::OPEN_USB_FAIL] = Info();
    reader.PlugIn();
    // A second actions set whose Save points into a missing folder produces the file-open error.
    FormActions blocked(form, link, clock, TestKeys(), (folder.path() + "/missing/Card setup.txt").toStdString());
    blocked.Install();
    Click(ID_SAVE_SETTINGS);
    shown[info_text::OPEN_FILE_ERROR] = Info();
    actions.Install();  // the form's own actions again
    // Saving with 100 in a two-character field raises exactly one message, which becomes the
    // length entry.
    TypingLimit::SetTextUncut(Edit(ID_CHAR_DELAY), QStringLiteral("100"));
    Click(ID_SAVE_SETTINGS);
    EXPECT_EQ(messages.size(), 1);
    shown["length"] = messages.value(0);
    TypingLimit::SetTextUncut(Edit(ID_CHAR_DELAY), QStringLiteral("3"));  // as it was
    return shown;
  }
};

// With no translation each shown text equals its key. Messages are cleared so each locale's run
// starts from none.
TEST_F(MessagesTest, CAndEnglishLocalesShowTheMessagesAsWritten) {
  for (const char* locale : {"C", "en_US"}) {
    SCOPED_TRACE(locale);
    const Translation translation{QLocale(QString::fromLatin1(locale))};
    messages.clear();
    const std::map<std::string, QString> shown = Outcomes();
    for (const auto& [text, info] : shown) {
      if (text != "length") {
        EXPECT_EQ(info, QString::fromLatin1(text.c_str()));
      }
    }
    EXPECT_EQ(shown.at(info_text::SETUP_SUCCESS), QStringLiteral("Setup Device Success"));
    EXPECT_EQ(shown.at(info_text::OPEN_USB_FAIL), QStringLiteral("Open USB Fail"));
    EXPECT_EQ(shown.at("length"), QStringLiteral("Please enter no more than 2 characters."));
  }
}

// All eight outcomes must be translated, non-empty and narrow enough for the information line.
TEST_F(MessagesTest, ChineseShowsEveryMessageTranslatedAndWhole) {
  const Translation translation{QLocale(QStringLiteral("zh_CN"))};
  const std::map<std::string, QString> shown = Outcomes();
  EXPECT_EQ(shown.size(), 8u);
  const QLineEdit* line = Edit(ID_INFO);
  // The room is the contents width minus the text margins, the space the line edit draws its text
  // in.
  const int room = line->contentsRect().width() - line->textMargins().left() - line->textMargins().right();
  for (const auto& [text, info] : shown) {
    SCOPED_TRACE(text);
    EXPECT_NE(info, QString::fromLatin1(text.c_str()));
    EXPECT_FALSE(info.isEmpty());
    EXPECT_LE(line->fontMetrics().horizontalAdvance(info), room);
  }
  EXPECT_EQ(shown.at(info_text::SETUP_SUCCESS), QString::fromUtf8("设备设置成功"));
  EXPECT_EQ(shown.at(info_text::SAVED), QString::fromUtf8("配置已保存到当前目录下的 Card setup.txt"));
  EXPECT_EQ(shown.at("length"), QString::fromUtf8("请输入不超过 2 个字符。"));
}

// A field's message names the field: a number field by the label beside it, in the label's own
// words.
TEST_F(MessagesTest, EachFieldMessageNamesItsFieldInEachLanguage) {
  struct Case {
    const char* locale;
    int field;
    const char* message;
  };
  const Case cases[] = {
      {"C", ID_CHAR_DELAY, "Character Delay (100ms): please enter a number from 0 to 255."},
      {"C", ID_START_BLOCK, "Start Read Address: please enter a number from 0 to 255."},
      {"C", ID_BLOCK_COUNT, "Blocks to Read: please enter a number from 0 to 255."},
      {"C", ID_OUT_LENGTH, "Out Length: please enter a number from 0 to 255."},
      {"zh_CN", ID_CHAR_DELAY, "字符延时(100ms)：请输入 0 到 255 之间的数字。"},
      {"zh_CN", ID_START_BLOCK, "起始块地址：请输入 0 到 255 之间的数字。"},
      {"zh_CN", ID_BLOCK_COUNT, "读取块数：请输入 0 到 255 之间的数字。"},
      {"zh_CN", ID_OUT_LENGTH, "输出长度：请输入 0 到 255 之间的数字。"},
      {"C", ID_PASSWORD, "Password: please enter 12 hex digits."},
      {"zh_CN", ID_PASSWORD, "密码：请输入 12 位十六进制数字。"},
  };
  Click(ID_MEMORY_AUTO_READ);  // start block, block count and password can be typed into
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.field));
    const Translation translation{QLocale(QString::fromLatin1(c.locale))};
    const QString before = Text(c.field);
    // An x is not a number, so saving names this field. The earlier text is typed back afterwards
    // so later cases start from valid fields.
    Type(c.field, QStringLiteral("x"));
    messages.clear();
    Click(ID_SAVE_SETTINGS);
    // Joining every message shows that exactly the expected one was raised.
    EXPECT_EQ(messages.join(u'|').toStdString(), c.message);
    Type(c.field, before);
  }
}

// Readers as the directory lists them, for the chooser's texts: one that can be opened (the
// fixture's reader, whatever path is asked for) and one that cannot.
class ListedReaders : public ReaderDirectory {
 public:
  ListedReaders(VirtualReader& reader, Clock& clock) : reader_(reader), clock_(clock) {}
  // The second interface differs from the first in its second argument and its missing serial; the
  // chooser lists it as one that cannot be opened.
  std::vector<ReaderInterface> List() override {
    ReaderInterface first("/dev/hidraw0", 1);
    first.serial = "A-1";
    ReaderInterface refused("/dev/hidraw3", 0);
    return {first, refused};
  }
  // Every transport forwards to the fixture's virtual reader, whichever path is chosen.
  std::unique_ptr<HidTransport> NewTransport() override { return std::make_unique<ForwardingTransport>(reader_); }
  Clock& LinkClock() override { return clock_; }

 private:
  VirtualReader& reader_;
  Clock& clock_;
};

// The menu lists readers only as it opens, so it is popped up before its actions are read and
// closed afterwards. The openable reader is numbered and the other is marked with a dash.
TEST_F(MessagesTest, TheReaderChooserInEachLanguage) {
  struct Case {
    const char* locale;
    const char* title;
    const char* items;
    const char* notice;
  };
  const Case cases[] = {
      {"C", "Reader", "1  /dev/hidraw0  serial A-1|-  /dev/hidraw3  (cannot be opened)",
       "Reader in use: /dev/hidraw0, serial A-1; another can be chosen under Reader in the context menu"},
      {"zh_CN", "读卡器", "1  /dev/hidraw0  序列号 A-1|-  /dev/hidraw3  （无法打开）",
       "正在使用读卡器 /dev/hidraw0（序列号 A-1）；可在右键菜单的“读卡器”中选择其他读卡器"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Translation translation{QLocale(QString::fromLatin1(c.locale))};
    SetupForm shown;
    ListedReaders readers(reader, clock);
    ReaderInUse inUse;
    ReaderMenu menu(shown, readers, inUse, [] {});
    shown.show();
    menu.menu()->popup(shown.mapToGlobal(QPoint(5, 5)));  // lists the readers as it opens
    QStringList items;
    for (const QAction* item : menu.menu()->actions()) items << item->text();
    menu.menu()->close();
    EXPECT_EQ(menu.menu()->title().toStdString(), c.title);
    EXPECT_EQ(items.join(u'|').toStdString(), c.items);
    EXPECT_EQ(menu.StartNotice().toStdString(), c.notice);
  }
}

}  // namespace
}  // namespace cardsetup::testing
