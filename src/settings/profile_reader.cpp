// Reading a profile (see profile.h): every member checked, nothing taken on trust.
#include <QJsonDocument>
#include <QtGlobal>
#include <algorithm>
#include <span>

#include "settings/history_entry.h"
#include "settings/json_members.h"
#include "settings/profile.h"
#include "settings/profile_members.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

// The raw bytes a version 1 profile wrote beside the settings, each equal to its byte of "hex".
struct RawByte {
  // The member name that version 1 used for this byte.
  const char* name;
  // The byte's offset in the record. The member's value is compared with "hex" at the same offset.
  std::size_t at;
};
// Used only for version 1: KnownMember accepts these names there, and CheckHex compares each one
// present with "hex". A version 2 profile that names one is refused as having an unknown member.
constexpr RawByte kVersion1Bytes[] = {
    {"flagsA", offset::FLAGS_A},      {"flagsB", offset::FLAGS_B},   {"rfidCarriageReturn", offset::RFID_CR},
    {"trackEnables", offset::TRACK_ENABLES}, {"crFlags", offset::CR_FLAGS}, {"reserved", offset::RESERVED},
};

// The record and exact stay empty, so callers can tell a refusal by them.
ProfileContents Refuse(SettingsText why) {
  ProfileContents contents;
  contents.error = std::move(why);
  return contents;
}

// The JSON parser's complaints as messages of this library, worded as the parser words them: its
// own text is English wherever no application object translates it, as in the companion.
struct JsonFault {
  QJsonParseError::ParseError error;
  const char* text;  // %1: the character where the parser stopped
};
// Each error code of the parser maps to one message. A code not listed here gets the general
// message in JsonFaultText.
constexpr JsonFault kJsonFaults[] = {
    {QJsonParseError::UnterminatedObject, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: unterminated object at character %1")},
    {QJsonParseError::MissingNameSeparator, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: missing name separator at character %1")},
    {QJsonParseError::UnterminatedArray, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: unterminated array at character %1")},
    {QJsonParseError::MissingValueSeparator, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: missing value separator at character %1")},
    {QJsonParseError::IllegalValue, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: illegal value at character %1")},
    {QJsonParseError::TerminationByNumber, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: invalid termination by number at character %1")},
    {QJsonParseError::IllegalNumber, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: illegal number at character %1")},
    {QJsonParseError::IllegalEscapeSequence, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: invalid escape sequence at character %1")},
    {QJsonParseError::IllegalUTF8String, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: invalid UTF8 string at character %1")},
    {QJsonParseError::UnterminatedString, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: unterminated string at character %1")},
    {QJsonParseError::MissingObject, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: object is missing after a comma at character %1")},
    {QJsonParseError::DeepNesting, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: too deeply nested document at character %1")},
    {QJsonParseError::DocumentTooLarge, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: too large document at character %1")},
    {QJsonParseError::GarbageAtEnd, QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: garbage at the end of the document at character %1")},
};

SettingsText JsonFaultText(const QJsonParseError& parseError) {
  const auto fault = std::find_if(std::begin(kJsonFaults), std::end(kJsonFaults),
                                  [&](const JsonFault& f) { return f.error == parseError.error; });
  const char* text = fault != std::end(kJsonFaults) ? fault->text
                                                     : QT_TRANSLATE_NOOP("cardsetup::settings", "not a sound profile: a JSON fault at character %1");
  // The parser's offset counts from 0 in the text after the byte order mark was taken off. It is
  // shown counting from 1, so offset 0 reads as character 1.
  return {text, {std::to_string(parseError.offset + 1)}};
}

bool KnownMember(const QString& name, int version) {
  const std::string key = name.toStdString();
  // Setting names, the version and "hex" are known in every version. After that, version 2 adds
  // "$schema", "spare" and "rfidCrByte", while version 1 instead allows the raw byte names. So
  // "spare" in a version 1 profile is unknown, and so is "flagsA" in version 2.
  if (FindSetting(key) != nullptr || key == PROFILE_VERSION_KEY || key == PROFILE_HEX_KEY) return true;
  if (version >= 2) return key == PROFILE_SCHEMA_KEY || key == PROFILE_SPARE_KEY || key == PROFILE_RFID_CR_BYTE_KEY;
  return std::any_of(std::begin(kVersion1Bytes), std::end(kVersion1Bytes), [&](const RawByte& raw) { return key == raw.name; });
}

// The profile's object, or why it is none.
SettingsText ReadObject(std::string_view text, QJsonObject& profile) {
  // What is read as a profile is what is told to be one (the JSON parser would also skip a second
  // byte order mark, which makes no profile).
  if (!LooksLikeProfile(text)) return {QT_TRANSLATE_NOOP("cardsetup::settings", "not a profile: a profile is one JSON object"), {}};
  // The mark is taken off before parsing and before RepeatedMember, whose walker expects '{' as
  // the first character after spaces.
  text = WithoutByteOrderMark(text);
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
  if (parseError.error != QJsonParseError::NoError) return JsonFaultText(parseError);
  if (!document.isObject()) return {QT_TRANSLATE_NOOP("cardsetup::settings", "not a profile: a profile is one JSON object"), {}};
  // This runs only after the parse has succeeded, because the walker assumes well-formed text. It
  // reads the raw text because the parsed object keeps only one value per name.
  if (const std::optional<std::string> repeated = RepeatedMember(text)) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" is written twice; write each member once"), {*repeated}};
  }
  profile = document.object();
  return {};
}

// The profile's version (1 or 2), or why it has none this program reads.
SettingsText ReadVersion(const QJsonObject& profile, int& version) {
  const QJsonValue value = profile.value(PROFILE_VERSION_KEY);
  if (value.isUndefined()) return {QT_TRANSLATE_NOOP("cardsetup::settings", "not a profile: it has no \"%1\""), {PROFILE_VERSION_KEY}};
  // The version must be a whole number from 1 to PROFILE_VERSION. For example, 3, 0, 1.5 and "2"
  // are all refused, and the message shows the value as written.
  const std::optional<int> number = SmallInteger(value, PROFILE_VERSION);
  if (!number || *number < 1) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "a profile of version %1; this program reads versions 1 and %2"),
            {FoundText(value), std::to_string(PROFILE_VERSION)}};
  }
  version = *number;
  // The version is needed before members can be judged, which is why this check is done here. The
  // first unknown name is reported in the object's order, which QJsonObject keeps alphabetical.
  for (auto it = profile.begin(); it != profile.end(); ++it) {
    if (!KnownMember(it.key(), version)) {
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "the profile has an unknown member \"%1\""), {it.key().toStdString()}};
    }
  }
  const QJsonValue schema = profile.value(PROFILE_SCHEMA_KEY);
  // Only the type of "$schema" is checked; its address is not compared. A version 1 profile never
  // gets here with "$schema", since that member is already unknown to it.
  if (!schema.isUndefined() && !schema.isString()) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes the address of the profile's schema as a text, not %2"),
            {PROFILE_SCHEMA_KEY, FoundText(schema)}};
  }
  return {};
}

SettingsText ReadSettings(const QJsonObject& profile, SettingsRecord& record) {
  // Settings are read in table order, and the first one missing or malformed stops the read. Bytes
  // that no setting covers keep what the record started with.
  for (const Setting& setting : SettingTable()) {
    const QJsonValue value = profile.value(setting.name);
    if (value.isUndefined()) return {QT_TRANSLATE_NOOP("cardsetup::settings", "the profile lacks the setting \"%1\""), {setting.name}};
    if (SettingsText why = ReadSettingMember(value, setting, record); !why.empty()) return why;
  }
  return {};
}

SettingsText ReadSpare(const QJsonObject& profile, SettingsRecord& record) {
  const QJsonValue value = profile.value(PROFILE_SPARE_KEY);
  if (value.isUndefined()) return {};
  SettingsRecord spare;
  // The whole record is parsed and then compared with its own spare bits. Any bit outside them
  // makes SpareBits(spare) differ from spare, and the member is refused.
  if (!ParseHex(value, spare.data(), RECORD_SIZE) || SpareBits(spare) != spare) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings",
                              "member \"%1\" takes the record's 52 hex digits with only the spare bits set (bits 4-6 of "
                              "byte 0, 3-7 of byte 13, 4-7 of byte 20, byte 25), not %2"),
            {PROFILE_SPARE_KEY, FoundText(value)}};
  }
  // OR rather than assignment, so the bits the settings already stored stay set. The check above
  // means no setting's bit can change here.
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) record[i] |= spare[i];
  return {};
}

// The RFID carriage-return byte as written, where "rfidCrOn" alone does not tell it.
SettingsText ReadRfidCrByte(const QJsonObject& profile, SettingsRecord& record) {
  const QJsonValue value = profile.value(PROFILE_RFID_CR_BYTE_KEY);
  if (value.isUndefined()) return {};
  const std::optional<int> byte = SmallInteger(value, 255);
  if (!byte) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes a whole number from 0 to 255, not %2"),
            {PROFILE_RFID_CR_BYTE_KEY, FoundText(value)}};
  }
  // This overwrites whatever "rfidCrOn" stored in the byte, so it must run after ReadSettings, as
  // ParseProfile calls it.
  record[offset::RFID_CR] = static_cast<std::uint8_t>(*byte);
  return {};
}

// A "hex" must say what the members say; version 1 needs one, with its raw bytes agreeing too.
SettingsText CheckHex(const QJsonObject& profile, int version, SettingsRecord& record) {
  const QJsonValue value = profile.value(PROFILE_HEX_KEY);
  // Without "hex", version 2 has nothing to check, while version 1 is refused.
  if (value.isUndefined() && version >= 2) return {};
  if (value.isUndefined()) return {QT_TRANSLATE_NOOP("cardsetup::settings", "the profile of version 1 lacks its \"%1\""), {PROFILE_HEX_KEY}};
  SettingsRecord hex;
  if (!ParseHex(value, hex.data(), RECORD_SIZE)) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes the record's 52 hex digits, not %2"),
            {PROFILE_HEX_KEY, FoundText(value)}};
  }
  // Values are compared setting by setting, so bytes that no setting covers are left to the
  // version 2 checks below. In version 1 those bytes come from "hex" itself.
  for (const Setting& setting : SettingTable()) {
    if (!SameValue(hex, record, setting)) {
      return {QT_TRANSLATE_NOOP("cardsetup::settings",
                                "the setting \"%1\" is %2 but the profile's \"hex\" says %3; make them agree, or leave \"hex\" out"),
              {setting.name, FoundText(SettingJson(record, setting)), FoundText(SettingJson(hex, setting))}};
    }
  }
  if (version >= 2 && SpareBits(hex) != SpareBits(record)) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "the member \"%1\" disagrees with the profile's \"hex\""), {PROFILE_SPARE_KEY}};
  }
  if (version >= 2 && hex[offset::RFID_CR] != record[offset::RFID_CR]) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "the member \"%1\" disagrees with the profile's \"hex\""), {PROFILE_RFID_CR_BYTE_KEY}};
  }
  // For version 2 the span is empty and the loop is skipped. A raw byte that is not a whole number
  // from 0 to 255 gives nothing, which never equals a byte, so it is refused as disagreeing.
  for (const RawByte& raw : version >= 2 ? std::span<const RawByte>() : std::span<const RawByte>(kVersion1Bytes)) {
    const QJsonValue byte = profile.value(raw.name);
    if (!byte.isUndefined() && SmallInteger(byte, 255) != std::optional<int>(hex[raw.at])) {
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "the byte \"%1\" is %2 but the profile's \"hex\" says %3"),
              {raw.name, FoundText(byte), std::to_string(hex[raw.at])}};
    }
  }
  // Version 1 takes the whole record from "hex", which also brings in its RFID carriage-return
  // byte and spare bits.
  if (version < 2) record = hex;  // the first profiles keep the spare bits only in "hex"
  return {};
}

// A history entry stands for the record it kept from before its send.
ProfileContents BeforeOfHistoryEntry(std::string_view text) {
  // The mark is taken off here again, because `text` is what ParseProfile was given.
  HistoryEntryContents read = ParseHistoryEntry(WithoutByteOrderMark(text));
  if (!read.entry) return Refuse(std::move(read.error));
  ProfileContents contents;
  contents.exact = read.entry->before;
  contents.record = read.entry->before;
  // `exact` keeps the stored record, while `record` gets the rules' corrections, and `corrected`
  // lists which settings they changed.
  contents.corrected = ApplyRecordRules(*contents.record);
  return contents;
}

}  // namespace

// The order matters. The object comes first and is checked for being a history entry. Then come
// the version and the known members, then the settings, and for version 2 the RFID byte and spare
// bits. "hex" is checked last, because it is compared with the assembled record.
ProfileContents ParseProfile(std::string_view text) {
  QJsonObject profile;
  int version = 0;
  SettingsRecord record;
  if (SettingsText why = ReadObject(text, profile); !why.empty()) return Refuse(std::move(why));
  // A history entry is recognised by its version key before ReadVersion runs, since ReadVersion
  // would refuse it for lacking "profileVersion" or for its other members.
  if (profile.contains(HISTORY_VERSION_KEY)) return BeforeOfHistoryEntry(text);
  if (SettingsText why = ReadVersion(profile, version); !why.empty()) return Refuse(std::move(why));
  if (SettingsText why = ReadSettings(profile, record); !why.empty()) return Refuse(std::move(why));
  if (version >= 2) {
    if (SettingsText why = ReadRfidCrByte(profile, record); !why.empty()) return Refuse(std::move(why));
    if (SettingsText why = ReadSpare(profile, record); !why.empty()) return Refuse(std::move(why));
  }
  if (SettingsText why = CheckHex(profile, version, record); !why.empty()) return Refuse(std::move(why));
  ProfileContents contents;
  // `exact` is taken before ApplyRecordRules changes the record in place.
  contents.exact = record;
  contents.corrected = ApplyRecordRules(record);
  contents.record = record;
  return contents;
}

}  // namespace cardsetup
