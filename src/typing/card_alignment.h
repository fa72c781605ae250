// What the reader sends for one card, as a row of parts (sentinels, data, carriage returns), and
// the arrival laid against it: which characters matched which part, which part's character came
// out changed, which part did not come, and what came that no part accounts for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings/setting_table.h"
#include "typing/reader_output.h"

namespace cardsetup {

enum class PartKind;

struct ExpectedPart {
  PartKind kind;
  int track = 0;
  std::optional<SettingId> setting;
  char32_t literal = 0;                     // a sentinel or carriage return
  bool (*accepts)(char32_t) = nullptr;      // data: the characters it holds
  std::size_t longest = 0;                  // data: how many characters it holds at most
  std::u32string sentinels;                 // data: the sentinels of the output, which it holds only at a cost
};

// The parts of a magnetic card that carries `tracks` (a subset of those the output sends, in order).
std::vector<ExpectedPart> MagneticParts(const ReaderOutput& output, const std::vector<const TrackOutput*>& tracks);
// The parts of a tag's output.
std::vector<ExpectedPart> RfidParts(const RfidOutput& rfid);

enum class StepKind { Match, Substitute, Skip, Absorb, Extra };

struct AlignmentStep {
  StepKind kind;
  std::size_t part = 0;      // the expected part (not for Extra)
  std::size_t position = 0;  // the character (not for Skip)
};

struct Alignment {
  std::vector<AlignmentStep> steps;  // in order
  int cost = 0;                      // lower is closer; 0 is exactly as set
};

// The closest way of reading `meant` (the characters the reader meant) as `parts`.
Alignment Align(const std::u32string_view meant, const std::vector<ExpectedPart>& parts);

}  // namespace cardsetup
