/*
 * Builds the translatable settings messages that describe what a card test found. These cover card
 * part names, differences between expected and arrived characters, number problems, tag number
 * renderings, typing gaps, where the keyboard layout came from and what the desk types for a key.
 * Each function returns a SettingsText whose source is marked with QT_TRANSLATE_NOOP, with
 * arguments that fill %1, %2 and so on. The third member lists the indices of arguments that are
 * themselves marked texts. Characters are named through CharacterShown, and card characters are
 * masked unless shown.
 */
#include "typing/typing_text.h"

#include <QtGlobal>
#include <cstdio>
#include <set>
#include <utility>

#include "typing/card_numbers.h"
#include "typing/secret_text.h"

namespace cardsetup {
namespace {

// Copies the text out of the wiping buffer into a plain std::string for use as a message argument.
std::string Utf8(std::u32string_view text) { return std::string(Utf8Of(text).view()); }


// The setting's label from the setting table serves as a marked message argument.
const char* Label(SettingId id) { return SettingOf(id).label; }

// A message with nothing to fill in.
SettingsText Plain(const char* source) { return {source, {}, {}}; }

// An RFID part is named after what the reader sends for the tag. A magnetic part is named after
// its track, and any number other than 1 or 2 counts as track 3.
const char* DataName(const CardPart& part, CardKind kind, RfidContent content) {
  if (kind == CardKind::Rfid) {
    return content == RfidContent::Uid ? QT_TRANSLATE_NOOP("cardsetup::settings", "Tag number")
                                       : QT_TRANSLATE_NOOP("cardsetup::settings", "Tag memory");
  }
  switch (part.track) {
    case 1: return QT_TRANSLATE_NOOP("cardsetup::settings", "Track 1 data");
    case 2: return QT_TRANSLATE_NOOP("cardsetup::settings", "Track 2 data");
    default: return QT_TRANSLATE_NOOP("cardsetup::settings", "Track 3 data");
  }
}

// "'^' → '&', '/' → '-'": each change once, in the order they came; letters and digits only
// when shown. `hidden` tells whether any was left out.
std::string Changes(const CardPart& part, bool shown, bool& hidden) {
  // Pairs are remembered so that each distinct change is listed once, even when it repeats along
  // the part.
  std::set<std::pair<char32_t, char32_t>> seen;
  std::string changes;
  hidden = false;
  // Compared position by position up to the shorter of the two texts; characters beyond that
  // length are not listed here.
  for (std::size_t i = 0; i < part.expected.size() && i < part.arrived.size(); ++i) {
    const char32_t meant = part.expected[i];
    const char32_t arrived = part.arrived[i];
    // Equal positions and pairs already seen are skipped.
    if (meant == arrived || !seen.insert({meant, arrived}).second) continue;
    if (!shown && (MaskedWhenHidden(meant) || MaskedWhenHidden(arrived))) {
      hidden = true;
      continue;
    }
    if (!changes.empty()) changes += ", ";
    // An arrived 0 is a dead key and is shown as the empty-set sign. Example: expected "^/" and
    // arrived "&-" give "'^' → '&', '/' → '-'".
    changes += CharacterShown(meant) + " \u2192 " + (arrived == 0 ? std::string("\u2205") : CharacterShown(arrived));
  }
  return changes;
}

// What arrived, masked unless shown.
std::string ArrivedText(const SecretText& arrived, bool shown) {
  // Masking comes before any character is named, so hidden characters never reach the words.
  const SecretText text = MaskedUnlessShown(arrived, shown);
  std::string words;
  // Printable characters are written as themselves, a 0 as the empty-set sign, and control
  // characters through CharacterShown as CR, LF or a U+ code.
  for (const char32_t c : text) words += c == 0 ? std::string("\u2205") : c >= U' ' && c != 0x7F ? Utf8(std::u32string(1, c)) : CharacterShown(c);
  return words;
}

const char* OnOff(bool on) { return on ? QT_TRANSLATE_NOOP("cardsetup::settings", "on") : QT_TRANSLATE_NOOP("cardsetup::settings", "off"); }

}  // namespace

std::string CharacterShown(char32_t c) {
  if (c == U'\r') return "CR";
  if (c == U'\n') return "LF";
  // C0 and C1 control characters and DEL become a code such as U+0007; any other character is
  // quoted as UTF-8.
  if (c < U' ' || (c >= 0x7F && c < 0xA0)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
  }
  return "'" + Utf8(std::u32string(1, c)) + "'";
}

SettingsText PartName(const CardPart& part, CardKind kind, RfidContent content) {
  // Extra parts, and setting parts without a setting, share one name.
  if (part.kind == PartKind::Extra) return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "Characters the settings do not send"));
  if (part.kind == PartKind::Data) return Plain(DataName(part, kind, content));
  if (part.setting) return Plain(Label(*part.setting));
  return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "Characters the settings do not send"));
}

SettingsText PartDifference(const CardPart& part, CardKind kind, RfidContent content, bool shown) {
  const SettingsText name = PartName(part, kind, content);
  const std::string what = name.source;
  switch (part.kind) {
    case PartKind::Extra:
      // Characters outside what the settings send are given as they arrived, masked unless shown.
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 arrived: %2"), {what, ArrivedText(part.arrived, shown)}, {0}};
    case PartKind::Data: {
      bool hidden = false;
      const std::string changes = Changes(part, shown, hidden);
      // Every change involved a masked character, so the message says so without naming any.
      if (changes.empty() && hidden) {
        return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 arrived with letters or digits changed"), {what}, {0}};
      }
      // No position differs within the shorter length, so the whole arrived text is given instead.
      if (changes.empty()) {
        return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 holds characters it never carries: %2"),
                {what, ArrivedText(part.arrived, shown)}, {0}};
      }
      return {hidden ? QT_TRANSLATE_NOOP("cardsetup::settings", "%1 arrived changed: %2, and letters or digits")
                     : QT_TRANSLATE_NOOP("cardsetup::settings", "%1 arrived changed: %2"),
              {what, changes}, {0}};
    }
    default: break;
  }
  // Only the first character of each side is used for the remaining parts, and an empty side
  // counts as 0.
  const std::string expected = CharacterShown(part.expected.empty() ? 0 : part.expected.front());
  // A missing part names only what was expected.
  if (part.state == PartState::Missing) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1: %2 did not arrive"), {what, expected}, {0}};
  }
  const char32_t arrived = part.arrived.empty() ? 0 : part.arrived.front();
  if (arrived == 0) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1: %2 arrived as nothing (a dead key)"), {what, expected}, {0}};
  }
  return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1: %2 arrived as %3"), {what, expected, CharacterShown(arrived)}, {0}};
}

SettingsText NumberProblemText(NumberProblem problem) {
  switch (problem) {
    // No problem gives a message whose source is null.
    case NumberProblem::None: return Plain(nullptr);
    case NumberProblem::Empty: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "No digits of the tag arrived"));
    case NumberProblem::NotDecimal:
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "The tag's number arrived in hex, and %1 makes the reader type it in decimal"),
              {Label(SettingId::DecOutput)}, {0}};
    case NumberProblem::NotHex:
      return {QT_TRANSLATE_NOOP("cardsetup::settings",
                                "The tag's number is not the hex of a UID of 4, 7 or 10 bytes: decimal, perhaps, as %1 makes the reader type it"),
              {Label(SettingId::DecOutput)}, {0}};
    case NumberProblem::NotWholeBytes:
      return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "The tag's memory did not arrive as whole bytes of hex digits"));
    case NumberProblem::TooLong: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "The tag's number is too long for a UID"));
  }
  // Reached only with a value outside the enum's listed ones.
  return {};
}

SettingsText RenderingSettings(const NumberRendering& rendering) {
  // Every argument is a marked text: two labels, each with "on" or "off".
  return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 %2, %3 %4"),
          {Label(SettingId::DecOutput), OnOff(rendering.decimal), Label(SettingId::ReverseOutput), OnOff(rendering.reversed)},
          {0, 1, 2, 3}};
}

SettingsText RenderingName(const NumberRendering& rendering) {
  if (rendering.decimal) {
    return Plain(rendering.reversed ? QT_TRANSLATE_NOOP("cardsetup::settings", "decimal, bytes reversed")
                                   : QT_TRANSLATE_NOOP("cardsetup::settings", "decimal"));
  }
  return Plain(rendering.reversed ? QT_TRANSLATE_NOOP("cardsetup::settings", "hex, bytes reversed") : QT_TRANSLATE_NOOP("cardsetup::settings", "hex"));
}

SettingsText GapText(const GapMeasure& gaps) {
  // Only argument 3, the delay setting's label, is a marked text; the numbers are plain.
  return {QT_TRANSLATE_NOOP("cardsetup::settings", "characters typically %1 ms apart (%2 to %3 ms); %4 gives %5 ms"),
          {std::to_string(gaps.typicalMs), std::to_string(gaps.shortestMs), std::to_string(gaps.longestMs), Label(SettingId::CharacterDelay),
           std::to_string(gaps.expectedMs)},
          {3}};
}

SettingsText LayoutOriginText(const LayoutInForce& found) {
  switch (found.origin) {
    // found.where holds the display, variable or file that named the layout and fills %1 as plain
    // text.
    case LayoutOrigin::XServer: return {QT_TRANSLATE_NOOP("cardsetup::settings", "the X server's keymap on display %1"), {found.where}};
    case LayoutOrigin::Environment: return {QT_TRANSLATE_NOOP("cardsetup::settings", "the environment variable %1"), {found.where}};
    case LayoutOrigin::ConsoleSettings: return {QT_TRANSLATE_NOOP("cardsetup::settings", "the console's keyboard settings in %1"), {found.where}};
    case LayoutOrigin::NoneFound: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "nothing names one, so the reader's own"));
    case LayoutOrigin::Chosen: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "chosen"));
  }
  return {};
}

SettingsText DeskOutcomeText(const DeskOutcome& outcome) {
  switch (outcome.kind) {
    case DeskTyping::Same: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "types it unchanged"));
    case DeskTyping::Other: return {QT_TRANSLATE_NOOP("cardsetup::settings", "types %1"), {CharacterShown(outcome.typed)}};
    case DeskTyping::Nothing: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "types nothing"));
    case DeskTyping::DeadKey:
      // A dead key is named by its mark when it has one, and otherwise by its symbol.
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "is a dead key (%1) that waits for the next character"),
              {outcome.deadMark != 0 ? CharacterShown(outcome.deadMark) : outcome.symbol}};
    case DeskTyping::NoReaderKey: return Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "has no key on the reader's keyboard"));
  }
  return {};
}

SettingsText ReaderKeyText(const DeskOutcome& outcome) {
  // Without a reader key a plain dash is returned.
  if (!outcome.key) return Plain("-");
  const std::string name = KeyName(*outcome.key);
  // Without Shift the bare "%1" form is used, so both cases carry the key name as their argument.
  return outcome.key->shift ? SettingsText{QT_TRANSLATE_NOOP("cardsetup::settings", "%1 with Shift"), {name}} : SettingsText{"%1", {name}};
}

std::vector<SettingsText> UseTexts(const CheckedCharacter& character) {
  std::vector<SettingsText> texts;
  // Texts with the same source are kept once, so several uses that map to the same text appear as
  // one.
  const auto add = [&](SettingsText text) {
    for (const SettingsText& known : texts) {
      if (std::string_view(known.source) == text.source) return;
    }
    texts.push_back(std::move(text));
  };
  for (const ReaderCharacter& use : character.uses) {
    switch (use.use) {
      case CharacterUse::Sentinel:
      // CharactersTyped gives every sentinel and carriage-return entry its setting, so its label
      // can be read directly.
      case CharacterUse::CarriageReturn: add(Plain(Label(*use.setting))); break;
      case CharacterUse::TrackData: add(Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "track 2 and 3 data"))); break;
      case CharacterUse::Track1Data: add(Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "track 1 data"))); break;
      case CharacterUse::RfidData: add(Plain(QT_TRANSLATE_NOOP("cardsetup::settings", "tag digits"))); break;
    }
  }
  return texts;
}

}  // namespace cardsetup
