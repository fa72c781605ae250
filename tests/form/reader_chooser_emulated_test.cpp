// The reader chooser through real hidapi: two USB readers emulated with umockdev (ctest sets the
// preload), listed and chosen as the program lists and chooses them through the real reader
// directory; every action is pinned to the chosen one's node and checked on the device it opens.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "emulated_usb_device.h"
#include "form/form_actions.h"
#include "fleet/reader_in_use.h"
#include "form/reader_menu.h"
#include "form/setup_form.h"
#include "link/reader_directory.h"
#include "link/reader_link.h"
#include "reader_form_fixture.h"
#include "sample_descriptors.h"

namespace cardsetup::testing {
namespace {

const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};

QString ClickAndWait(SetupForm& form, int id) {
  QSignalSpy ended(&form, &SetupForm::exchangeEnded);
  QTest::mouseClick(qobject_cast<QAbstractButton*>(form.GetDlgItem(id)), Qt::LeftButton);
  EXPECT_TRUE(ended.wait(10000)) << "the exchange did not end";
  return qobject_cast<QLineEdit*>(form.GetDlgItem(ID_INFO))->text();
}

TEST(EmulatedReaderChooser, TheChosenReaderAloneIsWrittenUntilItIsGone) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}},
                                                    {.serial = "E2", .interfaces = {READER}}});
  ASSERT_TRUE(device.mocked()) << "run under LD_PRELOAD=libumockdev-preload.so.0 (ctest sets it)";
  ManualClock clock;
  HidapiReaderDirectory source;
  const std::unique_ptr<HidTransport> transport = source.NewTransport();
  ReaderInUse inUse;
  ReaderLink link(*transport, clock);
  SetupForm form;
  QStringList messages;
  form.SetMessageBox([&messages](QWidget*, const QString& text) { messages << text; });
  FormActions actions(form, link, clock, TestKeys(), "/nonexistent/Card setup.txt");
  actions.SetReaderPins([&source, &inUse] { return inUse.PinFor(source.List()); });
  actions.Install();
  ReaderMenu menu(form, source, inUse, [&actions] { actions.ForgetLastRead(); });
  form.show();

  EXPECT_EQ(menu.StartNotice().toStdString(),
            "Reader in use: /dev/hidraw0, serial E1; another can be chosen under Reader in the context menu");
  const std::vector<ReaderInterface> readers = source.List();
  ASSERT_EQ(readers.size(), 2u);
  EXPECT_EQ(readers[1].path, "/dev/hidraw1");
  EXPECT_EQ(readers[1].serial, "E2");

  // Until a reader is chosen, the first.
  EXPECT_EQ(ClickAndWait(form, ID_SET_DEVICE).toStdString(), info_text::SETUP_SUCCESS);
  EXPECT_EQ(device.LastReceived(0), *actions.working().kept());
  const int firstWrites = device.writes(0);

  menu.Choose(readers[1]);
  EXPECT_EQ(ClickAndWait(form, ID_SET_DEVICE).toStdString(), info_text::SETUP_SUCCESS);
  EXPECT_EQ(device.LastReceived(1), *actions.working().kept());
  EXPECT_EQ(device.writes(0), firstWrites);

  // Another device on its node (it reports another serial number): the node is reached, the device
  // refused and nothing written to it; the first is not written instead.
  device.SetUsbAttribute(1, "serial", "E3");
  int secondWrites = device.writes(1);
  const int secondOpens = device.opens(1);
  for (int id : {ID_SET_DEVICE, ID_GET_SETTINGS}) {
    EXPECT_EQ(ClickAndWait(form, id).toStdString(), info_text::OPEN_USB_FAIL) << id;
  }
  EXPECT_GT(device.opens(1), secondOpens);
  EXPECT_EQ(device.writes(0), firstWrites);
  EXPECT_EQ(device.writes(1), secondWrites);
  // The chosen device back on its node: written again.
  device.SetUsbAttribute(1, "serial", "E2");
  EXPECT_EQ(ClickAndWait(form, ID_SET_DEVICE).toStdString(), info_text::SETUP_SUCCESS);
  EXPECT_GT(device.writes(1), secondWrites);

  // Its node gone, the second reader opens no more; the first is not written instead.
  device.RemoveDeviceFile(1);
  secondWrites = device.writes(1);
  for (int id : {ID_SET_DEVICE, ID_GET_SETTINGS}) {
    EXPECT_EQ(ClickAndWait(form, id).toStdString(), info_text::OPEN_USB_FAIL) << id;
  }
  EXPECT_EQ(device.writes(0), firstWrites);
  EXPECT_EQ(device.writes(1), secondWrites);
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace cardsetup::testing
