#include "typing/card_alignment.h"

#include <limits>
#include <string_view>

#include "typing/card_decoder.h"

namespace cardsetup {
namespace {

// Longest data of each track as ISO 7811 cards carry it, sentinels and check character left out.
constexpr std::size_t LONGEST_TRACK[] = {0, 76, 37, 104};
// Longest tag output: ten bytes of UID in decimal would not fit 64 bits; memory is 16 bytes a block.
constexpr std::size_t LONGEST_UID = 24;
constexpr std::size_t LONGEST_MEMORY = 2 * 16 * 256;

// What a step costs. A character taken for a sentinel that came out changed costs less than one
// passed over and a sentinel missing, so that "';' arrived as 'ö'" is what is said, unless the
// character looks like data in the middle of a track.
constexpr int COST_CHANGED = 9;
constexpr int COST_CHANGED_DATA_LIKE = 11;
constexpr int COST_MISSING = 10;
constexpr int COST_EXTRA = 10;
// A character its data never holds says more about where a part ends than a changed sentinel does.
constexpr int COST_DATA_OUTSIDE = 20;
// A sentinel taken as data is possible (track 1 holds most punctuation) but less likely than the
// sentinel itself: of two readings otherwise alike, the one that takes it as a sentinel wins.
constexpr int COST_SENTINEL_AS_DATA = 2;
// Enter is the same key on every layout: a carriage return does not come out as another character.
constexpr int COST_CHANGED_LINE_END = 25;
constexpr int UNREACHED = std::numeric_limits<int>::max() / 2;

bool IsLineEnd(char32_t c) { return c == CARRIAGE_RETURN; }

ExpectedPart Literal(PartKind kind, int track, SettingId setting, char32_t c) { return {kind, track, setting, c, nullptr, 0, {}}; }

// Every sentinel the output has, magnetic and tag.
std::u32string SentinelsOf(const ReaderOutput& output) {
  std::u32string sentinels;
  for (const ReaderCharacter& c : CharactersTyped(output)) {
    if (c.use == CharacterUse::Sentinel) sentinels += c.character;
  }
  return sentinels;
}

int AbsorbCost(const ExpectedPart& part, char32_t c) {
  if (!part.accepts(c)) return COST_DATA_OUTSIDE;
  return part.sentinels.find(c) == std::u32string::npos ? 0 : COST_SENTINEL_AS_DATA;
}

// What it costs to take the character at `i` for literal part `j`, come out changed: a character
// the data beside it could hold is more likely data, unless it stands last before a line end,
// where an end sentinel belongs.
int ChangedCost(const std::vector<ExpectedPart>& parts, std::size_t j, std::u32string_view meant, std::size_t i) {
  if (IsLineEnd(parts[j].literal)) return COST_CHANGED_LINE_END;
  const char32_t c = meant[i];
  const bool lineEndNext = i + 1 == meant.size() || IsLineEnd(meant[i + 1]);
  const bool dataBefore = j > 0 && parts[j - 1].accepts != nullptr && parts[j - 1].accepts(c) && !lineEndNext;
  const bool dataAfter = j + 1 < parts.size() && parts[j + 1].accepts != nullptr && parts[j + 1].accepts(c);
  return dataBefore || dataAfter ? COST_CHANGED_DATA_LIKE : COST_CHANGED;
}

}  // namespace

std::vector<ExpectedPart> MagneticParts(const ReaderOutput& output, const std::vector<const TrackOutput*>& tracks) {
  std::vector<ExpectedPart> parts;
  const std::u32string sentinels = SentinelsOf(output);
  for (const TrackOutput* track : tracks) {
    const int n = track->Track();
    if (track->start) parts.push_back(Literal(PartKind::StartSentinel, n, track->settings.startSentinel, *track->start));
    parts.push_back({PartKind::Data, n, std::nullopt, 0, n == 1 ? InTrack1Alphabet : InTrackDigits, LONGEST_TRACK[n], sentinels});
    if (track->end) parts.push_back(Literal(PartKind::EndSentinel, n, track->settings.endSentinel, *track->end));
    if (track->carriageReturn && !output.carriageReturnAfterPackage) {
      parts.push_back(Literal(PartKind::CarriageReturn, n, track->settings.carriageReturn, CARRIAGE_RETURN));
    }
  }
  if (output.carriageReturnAfterPackage) parts.push_back(Literal(PartKind::CarriageReturn, 0, SettingId::CrEndOfPackage, CARRIAGE_RETURN));
  return parts;
}

std::vector<ExpectedPart> RfidParts(const RfidOutput& rfid) {
  std::vector<ExpectedPart> parts;
  std::u32string sentinels;
  if (rfid.start) sentinels += *rfid.start;
  if (rfid.end) sentinels += *rfid.end;
  if (rfid.start) parts.push_back(Literal(PartKind::StartSentinel, 0, SettingId::RfidStartSentinel, *rfid.start));
  // Hex digits whatever the settings say: whether they are the digits the settings make the reader
  // type is looked at once the number is read.
  parts.push_back({PartKind::Data, 0, std::nullopt, 0, IsHexDigit, rfid.content == RfidContent::Uid ? LONGEST_UID : LONGEST_MEMORY,
                   sentinels});
  if (rfid.end) parts.push_back(Literal(PartKind::EndSentinel, 0, SettingId::RfidEndSentinel, *rfid.end));
  if (rfid.carriageReturn) parts.push_back(Literal(PartKind::CarriageReturn, 0, SettingId::RfidCrOn, CARRIAGE_RETURN));
  return parts;
}

Alignment Align(const std::u32string_view meant, const std::vector<ExpectedPart>& parts) {
  const std::size_t n = meant.size();
  const std::size_t m = parts.size();
  // cost[i][j]: the least cost of reading the first i characters as the first j parts, where a
  // data part j may still be taking characters (state "in j") or is done.
  const std::size_t width = m + 1;
  std::vector<int> cost((n + 1) * width, UNREACHED);
  struct Back {
    StepKind kind;
    std::size_t i, j;
  };
  std::vector<Back> back((n + 1) * width, Back{StepKind::Extra, 0, 0});
  const auto at = [&](std::size_t i, std::size_t j) { return i * width + j; };
  const auto relax = [&](std::size_t i, std::size_t j, std::size_t fromI, std::size_t fromJ, int step, StepKind kind) {
    const int total = cost[at(fromI, fromJ)] + step;
    if (total < cost[at(i, j)]) {
      cost[at(i, j)] = total;
      back[at(i, j)] = Back{kind, fromI, fromJ};
    }
  };
  cost[at(0, 0)] = 0;
  // State (i, j): j parts done. A data part is "done" once the characters it takes are taken: it
  // takes them from state (i, j) into (i + 1, j) while it is part j, and ends with (i, j) -> (i, j + 1).
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 0; j <= m; ++j) {
      if (cost[at(i, j)] >= UNREACHED) continue;
      if (j < m) {
        const ExpectedPart& part = parts[j];
        if (part.accepts != nullptr) {
          if (i < n) relax(i + 1, j, i, j, AbsorbCost(part, meant[i]), StepKind::Absorb);
          relax(i, j + 1, i, j, 0, StepKind::Skip);  // a data part may be empty: no cost
        } else {
          if (i < n) {
            const bool same = meant[i] == part.literal;
            relax(i + 1, j + 1, i, j, same ? 0 : ChangedCost(parts, j, meant, i), same ? StepKind::Match : StepKind::Substitute);
          }
          relax(i, j + 1, i, j, COST_MISSING, StepKind::Skip);
        }
      }
      // A character no part accounts for (inside a data part it is taken by the part).
      const bool inData = j < m && parts[j].accepts != nullptr;
      if (i < n && !inData) relax(i + 1, j, i, j, COST_EXTRA, StepKind::Extra);
    }
  }
  Alignment alignment;
  alignment.cost = cost[at(n, m)];
  std::vector<AlignmentStep> reversed;
  for (std::size_t i = n, j = m; i != 0 || j != 0;) {
    const Back b = back[at(i, j)];
    switch (b.kind) {
      case StepKind::Match:
      case StepKind::Substitute: reversed.push_back({b.kind, b.j, b.i}); break;
      case StepKind::Absorb: reversed.push_back({b.kind, b.j, b.i}); break;
      case StepKind::Extra: reversed.push_back({b.kind, b.j, b.i}); break;
      case StepKind::Skip:
        // An empty data part leaves no trace; a missing literal is reported.
        if (parts[b.j].accepts == nullptr) reversed.push_back({b.kind, b.j, b.i});
        break;
    }
    i = b.i;
    j = b.j;
  }
  alignment.steps.assign(reversed.rbegin(), reversed.rend());
  return alignment;
}

}  // namespace cardsetup
