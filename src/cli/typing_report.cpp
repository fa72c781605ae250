/*
 * Turns a decoded card and a keyboard layout check into output for the `test` and `keys` commands,
 * either as padded, translated lines or as one compact JSON object per call. The text path builds
 * each line from a card's parts and passes it through Shown, so dead keys and control characters
 * stay visible. The JSON path uses the fixed words of the *Word helpers rather than translations,
 * so its values are the same in every language. Both paths print Data parts in their `masked` form
 * and leave out the number's digits unless `shown`.
 */
#include "cli/typing_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "cli/cli_help.h"
#include "cli/record_report.h"
#include "text/cli_text.h"
#include "text/printable_text.h"
#include "typing/keyboard_layout.h"
#include "typing/secret_text.h"
#include "typing/typing_text.h"

namespace cardsetup {
namespace {

// Widths, in terminal columns, that PadToColumns pads the tag rendering rows and the layout
// check's reader-key column to, so these columns line up from row to row.
constexpr std::size_t RENDERING_COLUMN = 22;
constexpr std::size_t NAME_COLUMN = 25;
constexpr std::size_t KEY_COLUMN = 18;

// Text from a card as it may be shown in a terminal: a dead key that typed nothing as "∅",
// control characters written out.
std::string Shown(std::u32string_view text) {
  // Collected in a SecretUtf8, as the characters may be card data; what leaves the function is
  // only the string PrintableText makes of it.
  SecretUtf8 utf8;
  for (const char32_t c : text) {
    // UTF-8 of a zero character would be an invisible NUL byte, so it is replaced by the sign
    // before PrintableText sees the text.
    if (c == 0) {
      utf8 += "\u2205";
    } else {
      AppendUtf8(utf8, c);
    }
  }
  return PrintableText(utf8.view());
}

QString Json(std::u32string_view text) { return QString::fromStdString(std::string(Utf8Of(text).view())); }

// A reader output without an RFID section counts as reading the tag's UID, which decides how tag
// lines and differences are worded.
RfidContent ContentOf(const ReaderOutput& output) { return output.rfid ? output.rfid->content : RfidContent::Uid; }

// Anything other than a magnetic stripe or a tag, including a value outside the enum, falls
// through to "neither".
std::string KindText(CardKind kind) {
  switch (kind) {
    case CardKind::Magnetic: return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "magnetic stripe"));
    case CardKind::Rfid: return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "tag"));
    case CardKind::Unknown: break;
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "neither"));
}

// What a part shows on the line of its track: data masked unless shown; carriage returns left out.
std::u32string LineText(const CardPart& part, bool shown) {
  // Sentinels and extras always show what arrived; only Data parts switch to their masked text
  // when not shown.
  if (part.kind == PartKind::CarriageReturn || part.state == PartState::Missing) return {};
  return part.kind == PartKind::Data && !shown ? std::u32string(part.masked) : std::u32string(part.arrived);
}

void PrintTracks(std::ostream& out, const DecodedCard& card, const ReaderOutput& output, bool shown) {
  for (const TrackOutput& track : output.tracks) {
    const std::string name = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Track %1:"), {std::to_string(track.Track())});
    // A track the decoder lists as absent gets a notice in place of its characters, and its parts
    // are not looked at.
    if (std::find(card.absentTracks.begin(), card.absentTracks.end(), track.Track()) != card.absentTracks.end()) {
      out << "  " << PadToColumns(name, 10) << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "not on this card")) << '\n';
      continue;
    }
    std::u32string line;
    // The line joins, in card order, the parts whose track matches: with parts S1 D1 E1 CR S2 D2
    // E2 CR, track 2's line is S2 D2 E2, as the CR adds nothing.
    for (const CardPart& part : card.parts) {
      if (part.track == track.Track()) line += LineText(part, shown);
    }
    out << "  " << PadToColumns(name, 10) << Shown(line) << '\n';
  }
  // The Luhn result is printed either way; only the number itself switches between digits and
  // masked form.
  if (card.number) {
    const std::string luhn = card.number->luhnValid ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Luhn check passed"))
                                                    : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Luhn check failed"));
    out << "  " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Card number: %1 (%2)"), {Shown(shown ? card.number->digits : card.number->masked), luhn})
        << '\n';
  }
  if (card.maskedName) {
    out << "  " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Cardholder: %1"), {Shown(shown ? *card.holderName : *card.maskedName)}) << '\n';
  }
}

void PrintTag(std::ostream& out, const DecodedCard& card, const ReaderOutput& output, bool shown) {
  // Used only to tell whether any Data part exists; without one the tag line is printed empty even
  // when other parts arrived.
  const auto data = std::find_if(card.parts.begin(), card.parts.end(), [](const CardPart& p) { return p.kind == PartKind::Data; });
  std::u32string line;
  // Unlike a track line, the tag line joins every part of the card, there being no tracks to split
  // a tag's parts by.
  for (const CardPart& part : card.parts) line += LineText(part, shown);
  const char* what = ContentOf(output) == RfidContent::Uid ? QT_TRANSLATE_NOOP("cardsetup::cli", "Tag number as it arrived: %1")
                                                           : QT_TRANSLATE_NOOP("cardsetup::cli", "Tag memory as it arrived: %1");
  out << "  " << Tr(what, {Shown(data == card.parts.end() ? std::u32string_view() : std::u32string_view(line))}) << '\n';
  // The heading is printed only when there is at least one rendering to list under it.
  if (!card.renderings.empty()) out << "  " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "The number as the reader can type it:")) << '\n';
  for (const NumberRendering& r : card.renderings) {
    // Each row holds the typed text, its name and the settings that give it; the rendering the
    // reader is set to now is marked "(as set)".
    std::string row = "    " + PadToColumns(Shown(r.text), RENDERING_COLUMN, 2) + PadToColumns(Tr(RenderingName(r)), NAME_COLUMN, 2) +
                      Tr(RenderingSettings(r));
    if (r.asSet) row += "  " + Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "(as set)"));
    out << row << '\n';
  }
}

// This and the next four helpers give the untranslated words used as JSON values; a value outside
// a switch gives an empty string.
QString PartWord(PartKind kind) {
  switch (kind) {
    case PartKind::StartSentinel: return "startSentinel";
    case PartKind::Data: return "data";
    case PartKind::EndSentinel: return "endSentinel";
    case PartKind::CarriageReturn: return "carriageReturn";
    case PartKind::Extra: return "extra";
  }
  return {};
}

QString StateWord(PartState state) {
  switch (state) {
    case PartState::AsSet: return "asSet";
    case PartState::Changed: return "changed";
    case PartState::Missing: return "missing";
    case PartState::Unexpected: return "unexpected";
  }
  return {};
}

QString ProblemWord(NumberProblem problem) {
  switch (problem) {
    case NumberProblem::None: return {};
    case NumberProblem::Empty: return "empty";
    case NumberProblem::NotDecimal: return "notDecimal";
    case NumberProblem::NotHex: return "notHex";
    case NumberProblem::NotWholeBytes: return "notWholeBytes";
    case NumberProblem::TooLong: return "tooLong";
  }
  return {};
}

QString OutcomeWord(DeskTyping kind) {
  switch (kind) {
    case DeskTyping::Same: return "same";
    case DeskTyping::Other: return "other";
    case DeskTyping::Nothing: return "nothing";
    case DeskTyping::DeadKey: return "deadKey";
    case DeskTyping::NoReaderKey: return "noReaderKey";
  }
  return {};
}

QString OriginWord(LayoutOrigin origin) {
  switch (origin) {
    case LayoutOrigin::XServer: return "xServer";
    case LayoutOrigin::Environment: return "environment";
    case LayoutOrigin::ConsoleSettings: return "consoleSettings";
    case LayoutOrigin::NoneFound: return "noneFound";
    case LayoutOrigin::Chosen: return "chosen";
  }
  return {};
}

// A character tied to a setting is named by that setting's name, except tag data, which is always
// "tagDigits"; any use the switch does not name also becomes "tagDigits".
QString UseWord(const ReaderCharacter& use) {
  if (use.setting && use.use != CharacterUse::RfidData) return QString::fromLatin1(SettingOf(*use.setting).name);
  switch (use.use) {
    case CharacterUse::TrackData: return "trackData";
    case CharacterUse::Track1Data: return "track1Data";
    default: return "tagDigits";
  }
}

QJsonObject PartJson(const CardPart& part, bool shown) {
  QJsonObject json;
  json.insert("part", PartWord(part.kind));
  // Extras belong to no track, so they carry no track key.
  if (part.kind != PartKind::Extra) json.insert("track", part.track);
  if (part.setting) json.insert("setting", QString::fromLatin1(SettingOf(*part.setting).name));
  json.insert("state", StateWord(part.state));
  // Data and extras may hold card data: their expected text is left out unless shown, and their
  // arrived text becomes the masked form for Data or an empty text for Extra.
  const bool data = part.kind == PartKind::Data || part.kind == PartKind::Extra;
  if (!data || shown) json.insert("expected", Json(part.expected));
  // A missing part has no arrived key at all, which tells it apart from a part that arrived empty.
  if (part.state != PartState::Missing) json.insert("arrived", Json(data && !shown ? (part.kind == PartKind::Data ? part.masked : SecretText()) : part.arrived));
  return json;
}

}  // namespace

void PrintCard(std::ostream& out, int number, const DecodedCard& card, const ReaderOutput& output, bool shown) {
  const std::vector<const CardPart*> differing = card.Differing();
  const std::string verdict = card.AsSet() ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "arrived as the settings say"))
                                           : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "differs from the settings"));
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Card %1 (%2): %3"), {std::to_string(number), KindText(card.kind), verdict}) << '\n';
  // An Unknown card gets neither tracks nor tag lines, only the header and the difference lines
  // below.
  if (card.kind == CardKind::Magnetic) PrintTracks(out, card, output, shown);
  if (card.kind == CardKind::Rfid) PrintTag(out, card, output, shown);
  for (const CardPart* part : differing) out << "  - " << Tr(PartDifference(*part, card.kind, ContentOf(output), shown)) << '\n';
  if (const SettingsText problem = NumberProblemText(card.numberProblem); !problem.empty()) out << "  - " << Tr(problem) << '\n';
  // The gap line appears whenever gaps were measured; the "- " mark that lists it as a difference
  // is added only when they do not match the settings.
  if (card.gaps) out << "  " << (card.gaps->asSet ? "" : "- ") << Tr(GapText(*card.gaps)) << '\n';
  out << std::flush;
}

void PrintCardJson(std::ostream& out, int number, const DecodedCard& card, bool shown) {
  QJsonObject json;
  json.insert("card", number);
  json.insert("kind", card.kind == CardKind::Magnetic ? "magnetic" : card.kind == CardKind::Rfid ? "tag" : "unknown");
  json.insert("asSet", card.AsSet());
  QJsonArray parts;
  for (const CardPart& part : card.parts) parts.append(PartJson(part, shown));
  json.insert("parts", parts);
  QJsonArray absent;
  for (const int track : card.absentTracks) absent.append(track);
  // The array is built for every card but written only for magnetic ones.
  if (card.kind == CardKind::Magnetic) json.insert("absentTracks", absent);
  if (card.number) {
    QJsonObject n{{"track", card.number->track}, {"masked", Json(card.number->masked)}, {"luhnValid", card.number->luhnValid}};
    if (shown) n.insert("digits", Json(card.number->digits));
    json.insert("number", n);
  }
  if (card.maskedName) {
    QJsonObject name{{"masked", Json(*card.maskedName)}};
    if (shown) name.insert("name", Json(*card.holderName));
    json.insert("cardholder", name);
  }
  // Tags always get a renderings array, even an empty one, so a script finds the key on every tag.
  if (card.kind == CardKind::Rfid) {
    QJsonArray renderings;
    for (const NumberRendering& r : card.renderings) {
      renderings.append(QJsonObject{{"text", Json(r.text)}, {"decimal", r.decimal}, {"reversed", r.reversed}, {"asSet", r.asSet}});
    }
    json.insert("renderings", renderings);
    if (card.numberProblem != NumberProblem::None) json.insert("numberProblem", ProblemWord(card.numberProblem));
  }
  if (card.gaps) {
    // The millisecond figures are cast to qint64 so QJsonValue stores them as whole numbers.
    json.insert("gaps", QJsonObject{{"count", card.gaps->count},
                                    {"typicalMs", static_cast<qint64>(card.gaps->typicalMs)},
                                    {"shortestMs", static_cast<qint64>(card.gaps->shortestMs)},
                                    {"longestMs", static_cast<qint64>(card.gaps->longestMs)},
                                    {"expectedMs", card.gaps->expectedMs},
                                    {"asSet", card.gaps->asSet}});
  }
  // Compact JSON plus a newline gives exactly one line per card; the flush sends it out at once.
  out << QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() << '\n' << std::flush;
}

void PrintLayoutCheck(std::ostream& out, const LayoutCheck& check, const LayoutInForce& layout) {
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Keyboard layout: %1 (%2)"), {PrintableText(check.layout.Text()), Tr(LayoutOriginText(layout))}) << '\n';
  const std::vector<CheckedCharacter> differing = check.Differing();
  // With nothing differing the function stops after one line, so the sentinel suggestions are not
  // printed either.
  if (differing.empty()) {
    out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "It types every character the reader sends as the reader means it.")) << '\n';
    return;
  }
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "The reader types as a US keyboard; this layout types %1 of its characters otherwise:"),
            {std::to_string(differing.size())})
      << '\n';
  for (const CheckedCharacter& c : differing) {
    std::vector<std::string> uses;
    for (const SettingsText& use : UseTexts(c)) uses.push_back(Tr(use));
    // Each row holds the character, the reader key that sends it, what this layout types for it
    // and the uses of the character in words.
    out << "  " << PadToColumns(CharacterShown(c.character), 6) << PadToColumns(Tr(ReaderKeyText(c.outcome)), KEY_COLUMN, 2)
        << Tr(DeskOutcomeText(c.outcome)) << "  (" << InWords(uses) << ")\n";
  }
  if (!check.suggestions.empty()) out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Sentinels this layout types unchanged:")) << '\n';
  for (const SentinelSuggestion& s : check.suggestions) {
    std::string instead;
    // Joins the alternative sentinels with commas, as in "a, b"; with none, the fallback text
    // below takes the place of the empty list.
    for (const char32_t c : s.instead) instead += (instead.empty() ? "" : ", ") + CharacterShown(c);
    if (instead.empty()) instead = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "none among the usual ones"));
    out << "  " << Label(SettingOf(s.setting)) << " (" << CharacterShown(s.current) << "): " << instead << '\n';
  }
}

// Unlike the text form, differs and suggestions are written even when empty.
void PrintLayoutCheckJson(std::ostream& out, const LayoutCheck& check, const LayoutInForce& layout) {
  QJsonObject json;
  json.insert("layout", QString::fromStdString(check.layout.layout));
  json.insert("variant", QString::fromStdString(check.layout.variant));
  json.insert("origin", OriginWord(layout.origin));
  if (!layout.where.empty()) json.insert("where", QString::fromStdString(layout.where));
  QJsonArray differs;
  for (const CheckedCharacter& c : check.Differing()) {
    QJsonObject entry{{"character", Json(std::u32string(1, c.character))}, {"outcome", OutcomeWord(c.outcome.kind)}};
    // key and shift come only with an outcome that names a reader key; typed only with Other and
    // deadKey only with DeadKey, so each entry has just the fields its outcome has.
    if (c.outcome.key) {
      entry.insert("key", QString::fromStdString(KeyName(*c.outcome.key)));
      entry.insert("shift", c.outcome.key->shift);
    }
    if (c.outcome.kind == DeskTyping::Other) entry.insert("typed", Json(std::u32string(1, c.outcome.typed)));
    if (c.outcome.kind == DeskTyping::DeadKey) entry.insert("deadKey", QString::fromStdString(c.outcome.symbol));
    QJsonArray uses;
    // Uses are deduplicated by their word, as several uses can map to one, such as two tag uses
    // both giving "tagDigits".
    for (const ReaderCharacter& use : c.uses) {
      if (!uses.contains(UseWord(use))) uses.append(UseWord(use));
    }
    entry.insert("uses", uses);
    differs.append(entry);
  }
  json.insert("differs", differs);
  QJsonArray suggestions;
  for (const SentinelSuggestion& s : check.suggestions) {
    QJsonArray instead;
    for (const char32_t c : s.instead) instead.append(Json(std::u32string(1, c)));
    suggestions.append(QJsonObject{{"setting", QString::fromLatin1(SettingOf(s.setting).name)},
                                   {"current", Json(std::u32string(1, s.current))},
                                   {"instead", instead}});
  }
  json.insert("suggestions", suggestions);
  PrintJson(out, QJsonDocument(json));
}

}  // namespace cardsetup
