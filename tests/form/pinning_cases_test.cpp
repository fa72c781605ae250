// The form keeps to the reader chosen under Reader for the whole of an action: the table of
// pinning cases (shared with the companion's test) run with "Set Device".
#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "fleet/reader_in_use.h"
#include "form/form_actions.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "link/reader_link.h"
#include "pinning_desk.h"

namespace cardsetup {
namespace {

using testing_support::PinningCases;
using testing_support::PinningDesk;

// Each case gets a fresh desk, transport, link, form and folder, so nothing one case writes or
// chooses reaches the next. A failed ASSERT returns from the whole test and leaves the later cases
// unrun.
TEST(PinningCases, TheFormReachesTheReaderItPinnedOrSaysOpenUsbFail) {
  for (const auto& c : PinningCases()) {
    SCOPED_TRACE(c.name);
    PinningDesk desk;
    c.arrange(desk);
    const std::unique_ptr<HidTransport> transport = desk.NewTransport();
    ReaderLink link(*transport, desk.clock);
    QTemporaryDir folder;
    SetupForm form;
    FormActions actions(form, link, desk.clock, SealKeys{}, (folder.path() + "/Card setup.txt").toStdString());
    ReaderInUse inUse;
    // The lambda lists the desk again on every call, so the pin follows what the desk lists when
    // an action asks, not what it listed at wiring.
    actions.SetReaderPins([&] { return inUse.PinFor(desk.List()); });
    actions.Install();
    const std::vector<ReaderInterface> listing = desk.List();
    const auto chosen = ReadersAtPath(listing, c.chosen);
    ASSERT_EQ(chosen.size(), 1u);
    inUse.Choose(chosen.front());

    // The spy is made before the click so that the end signal is caught. wait runs the event loop
    // for up to ten seconds.
    QSignalSpy ended(&form, &SetupForm::exchangeEnded);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(form.GetDlgItem(ID_SET_DEVICE)), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(desk.Written(), c.written);
    const QString info = qobject_cast<QLineEdit*>(form.GetDlgItem(ID_INFO))->text();
    // A case with a negative written count expects Open USB Fail; any other case expects Setup
    // Device Success.
    EXPECT_EQ(info, c.written >= 0 ? QStringLiteral("Setup Device Success") : QStringLiteral("Open USB Fail")) << info.toStdString();
  }
}

}  // namespace
}  // namespace cardsetup
