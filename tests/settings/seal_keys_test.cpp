#include "settings/seal_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace cardsetup {
namespace {

// Bytes of a hex string worked out independently of the code under test.
template <std::size_t N>
std::array<std::uint8_t, N> BytesOf(const std::string& hex) {
  std::array<std::uint8_t, N> bytes{};
  const unsigned long long value = std::stoull(hex, nullptr, 16);
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * (N - 1 - i)));
  return bytes;
}

// Clears both variables for the test and puts back whatever the environment held before.
class SealKeysEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.wasSet) {
        ::setenv(s.name, s.value.c_str(), 1);
      } else {
        ::unsetenv(s.name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    bool wasSet;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST_F(SealKeysEnvironment, WithoutEnvironmentTheBuildValuesAreUsed) {
  const SealKeys built = BuildTimeSealKeys();
  EXPECT_EQ(built.deviceKey, BytesOf<8>(TEST_BUILD_DEVICE_KEY));
  EXPECT_EQ(built.sealFiller, BytesOf<2>(TEST_BUILD_SEAL_FILLER));

  const SealKeysResult loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, built.deviceKey);
  EXPECT_EQ(loaded.keys->sealFiller, built.sealFiller);
  EXPECT_TRUE(loaded.error.empty());
}

TEST_F(SealKeysEnvironment, EnvironmentOverridesEachValueOnItsOwn) {
  const SealKeys built = BuildTimeSealKeys();

  ::setenv(DEVICE_KEY_VARIABLE, "0123456789abcDEF", 1);
  SealKeysResult loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, (std::array<std::uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(loaded.keys->sealFiller, built.sealFiller);

  ::unsetenv(DEVICE_KEY_VARIABLE);
  ::setenv(SEAL_FILLER_VARIABLE, "f00D", 1);
  loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, built.deviceKey);
  EXPECT_EQ(loaded.keys->sealFiller, (std::array<std::uint8_t, 2>{0xF0, 0x0D}));
}

TEST_F(SealKeysEnvironment, EachValueSaysWhereItCameFrom) {
  const auto fromBuild = [](const std::string& value) {
    return value.find_first_not_of('0') == std::string::npos ? KeySource::Placeholder : KeySource::BuildSetting;
  };
  SealKeysResult loaded = LoadSealKeys();
  EXPECT_EQ(loaded.deviceKeySource, fromBuild(TEST_BUILD_DEVICE_KEY));
  EXPECT_EQ(loaded.sealFillerSource, fromBuild(TEST_BUILD_SEAL_FILLER));

  // An all-zero value given in the environment is a value the user chose, not the placeholder.
  ::setenv(DEVICE_KEY_VARIABLE, "0000000000000000", 1);
  loaded = LoadSealKeys();
  EXPECT_EQ(loaded.deviceKeySource, KeySource::Environment);
  EXPECT_EQ(loaded.sealFillerSource, fromBuild(TEST_BUILD_SEAL_FILLER));
  EXPECT_EQ(loaded.placeholderInForce(), fromBuild(TEST_BUILD_SEAL_FILLER) == KeySource::Placeholder);

  ::setenv(SEAL_FILLER_VARIABLE, "1234", 1);
  loaded = LoadSealKeys();
  EXPECT_EQ(loaded.sealFillerSource, KeySource::Environment);
  EXPECT_FALSE(loaded.placeholderInForce());
  EXPECT_STREQ(KeySourceName(KeySource::Placeholder), "built-in placeholder");
}

TEST_F(SealKeysEnvironment, MalformedValueIsAnErrorNamingItsVariable) {
  struct Case {
    const char* variable;
    const char* other;
    const char* value;
  };
  const Case cases[] = {
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, ""},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDE"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEF0"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEG"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, " 123456789ABCDEF"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEF "},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0x23456789ABCDEF"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, ""},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "123"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "12345"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "12 4"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "-123"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "zzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=\"" + c.value + "\"");
    ::unsetenv(c.other);  // the other one well-formed or absent, so the error can only be about this one
    ::setenv(c.variable, c.value, 1);
    const SealKeysResult loaded = LoadSealKeys();
    EXPECT_FALSE(loaded.keys.has_value());
    EXPECT_NE(loaded.error.find(c.variable), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.error.find(c.other), std::string::npos) << loaded.error;
    ::unsetenv(c.variable);
  }

  // A good key does not hide a bad filler.
  ::setenv(DEVICE_KEY_VARIABLE, "0123456789ABCDEF", 1);
  ::setenv(SEAL_FILLER_VARIABLE, "12G4", 1);
  const SealKeysResult loaded = LoadSealKeys();
  EXPECT_FALSE(loaded.keys.has_value());
  EXPECT_NE(loaded.error.find(SEAL_FILLER_VARIABLE), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace cardsetup
