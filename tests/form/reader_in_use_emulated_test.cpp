// The form meets a reader that another card-setup program (the companion) is using, through real
// hidapi to a reader emulated with umockdev (ctest sets the preload): the test holds the node's
// lock as the companion holds it while it works, and every action then says "Open USB Fail" with
// the reason, naming the reader, and leaves it untouched; once the companion is done, the form
// reaches the reader again.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "emulated_usb_device.h"
#include "fleet/reader_in_use.h"
#include "form/form_actions.h"
#include "form/setup_form.h"
#include "link/reader_directory.h"
#include "link/reader_link.h"
#include "link/reader_lock.h"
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

TEST(EmulatedReaderInUse, EveryActionSaysOpenUsbFailWithTheReasonAndLeavesTheReaderAlone) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}}});
  ASSERT_TRUE(device.mocked()) << "run under LD_PRELOAD=libumockdev-preload.so.0 (ctest sets it)";
  ManualClock clock;
  HidapiReaderDirectory source;
  const std::unique_ptr<HidTransport> transport = source.NewTransport();
  ReaderInUse inUse;
  ReaderLink link(*transport, clock);
  SetupForm form;
  FormActions actions(form, link, clock, TestKeys(), "/nonexistent/Card setup.txt");
  actions.SetReaderPins([&source, &inUse] { return inUse.PinFor(source.List()); });
  actions.Install();
  form.show();

  ReaderLock companion;
  ASSERT_EQ(ReaderLock::Take("/dev/hidraw0", companion), LockTaking::Taken);
  for (int id : {ID_GET_SETTINGS, ID_SET_DEVICE, ID_SET_DEFAULT}) {
    EXPECT_EQ(ClickAndWait(form, id).toStdString(),
              "Open USB Fail: reader /dev/hidraw0 (serial E1) is in use by another card-setup program")
        << id;
  }
  EXPECT_EQ(device.writes(0), 0);  // not a single report went to it

  companion.Release();
  EXPECT_EQ(ClickAndWait(form, ID_SET_DEVICE).toStdString(), info_text::SETUP_SUCCESS);
  EXPECT_EQ(device.LastReceived(0), *actions.working().kept());
}

}  // namespace
}  // namespace cardsetup::testing
