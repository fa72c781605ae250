// What the decoder and the layout check found, in words for people: messages of the settings
// library's kind (settings/settings_text.h), marked in its context, so that both faces show them
// as they show its other messages. A message holds no more of a card than the caller chose to
// show: data goes into it masked unless `shown` says otherwise.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_text.h"
#include "typing/card_decoder.h"
#include "typing/layout_check.h"
#include "typing/layout_in_force.h"

namespace cardsetup {

// A character as messages show it, the same in every language: printable ones in quotes ("'ö'"),
// a carriage return as "CR", others by their code ("U+001B").
std::string CharacterShown(char32_t c);

// What a part is: a sentinel or carriage return by its setting's label, "Track 2 data", "Tag
// number", "Tag memory", "Characters the settings do not send".
SettingsText PartName(const CardPart& part, CardKind kind, RfidContent content);

// Why a part did not arrive as set: "Track 2 start sentinel: ';' arrived as 'ö'", "... did not
// arrive", "Track 1 data arrived changed: '^' as '&', '/' as '-'". Data, and characters the
// settings do not send, go in masked (letters and digits left out or as '*') unless `shown`.
SettingsText PartDifference(const CardPart& part, CardKind kind, RfidContent content, bool shown);

// What is wrong with a tag's number or memory; empty for nothing.
SettingsText NumberProblemText(NumberProblem problem);

// The settings that make the reader type a rendering: "Dec Output enable on, Reverse output off".
SettingsText RenderingSettings(const NumberRendering& rendering);
// What a rendering is: "hex", "hex, bytes reversed", "decimal", "decimal, bytes reversed".
SettingsText RenderingName(const NumberRendering& rendering);

// The gaps measured: "typically 310 ms apart (300 to 320 ms); Character Delay (100ms) gives 300 ms".
SettingsText GapText(const GapMeasure& gaps);

// Where the layout in force came from: "the X server's keymap on display :0", "the environment
// variable XKB_DEFAULT_LAYOUT", "the console's keyboard settings in /etc/default/keyboard",
// "nothing names one, so the reader's own", "chosen".
SettingsText LayoutOriginText(const LayoutInForce& found);

// What a layout makes of one of the reader's characters: "types 'ö'", "is a dead key (´) that
// waits for the next character", "types nothing", "has no key on the reader's keyboard".
SettingsText DeskOutcomeText(const DeskOutcome& outcome);

// The key the reader presses: "AC10", or "AB10 with Shift".
SettingsText ReaderKeyText(const DeskOutcome& outcome);

// What the character is there for: setting labels, "track 2 and 3 data", "track 1 data", "tag digits".
std::vector<SettingsText> UseTexts(const CheckedCharacter& character);

}  // namespace cardsetup
