/*
 * Checks that MakeTransportFromEnvironment chooses its transport from READER_VARIABLE. It gives
 * the virtual reader when the variable holds VIRTUAL_READER_VALUE, and the hidapi transport when
 * the variable is unset or holds anything else. The virtual reader's record must equal the factory
 * defaults with the password sealed by the loaded seal keys.
 */
#include "link/transport_factory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "link/hidapi_transport.h"
#include "link/reader_commands.h"
#include "link/virtual_reader.h"
#include "settings/password_seal.h"

namespace cardsetup {
namespace {

TEST(TransportFactory, VirtualReaderOnRequestStartingFromTheSealedFactoryRecord) {
  ASSERT_EQ(setenv(READER_VARIABLE, VIRTUAL_READER_VALUE, 1), 0);
  auto transport = MakeTransportFromEnvironment();
  // The variable is unset before any assertion on the result, so a failure below cannot leave it
  // set for the next test.
  unsetenv(READER_VARIABLE);
  ASSERT_NE(dynamic_cast<VirtualReader*>(transport.get()), nullptr);

  ReaderLink link(*transport, SystemClock());
  SettingsRecord record;
  ASSERT_EQ(ReadConfig(link, record), STATUS_OK);

  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys.has_value()) << keys.error;
  SettingsRecord expected = MakeFactoryDefaults();
  SealPassword(expected, *keys.keys);
  EXPECT_EQ(record, expected);
  EXPECT_NE(record, MakeFactoryDefaults());  // the password is not sent plain
}

TEST(TransportFactory, RealReadersOtherwise) {
  unsetenv(READER_VARIABLE);
  EXPECT_NE(dynamic_cast<HidapiTransport*>(MakeTransportFromEnvironment().get()), nullptr);
  ASSERT_EQ(setenv(READER_VARIABLE, "hardware", 1), 0);
  EXPECT_NE(dynamic_cast<HidapiTransport*>(MakeTransportFromEnvironment().get()), nullptr);
  unsetenv(READER_VARIABLE);
}

}  // namespace
}  // namespace cardsetup
