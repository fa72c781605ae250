#include "typing/card_decoder.h"

#include <algorithm>

#include "typing/card_alignment.h"
#include "typing/card_numbers.h"
#include "typing/tag_number.h"
#include "typing/typing_gaps.h"

namespace cardsetup {
namespace {

constexpr char32_t MASK = U'*';

// One way of reading the card: magnetic with some of its tracks, or a tag.
struct Reading {
  CardKind kind;
  std::vector<const TrackOutput*> tracks;
  std::vector<ExpectedPart> parts;
  Alignment alignment;
  int cost;
};

// Beyond a data part's longest, each character costs as much as one that does not belong.
int OverlongCost(const std::vector<ExpectedPart>& parts, const Alignment& alignment) {
  std::vector<std::size_t> taken(parts.size(), 0);
  for (const AlignmentStep& step : alignment.steps) {
    if (step.kind == StepKind::Absorb) ++taken[step.part];
  }
  int cost = 0;
  for (std::size_t j = 0; j < parts.size(); ++j) {
    if (parts[j].accepts != nullptr && taken[j] > parts[j].longest) cost += 10 * static_cast<int>(taken[j] - parts[j].longest);
  }
  return cost;
}

Reading Read(CardKind kind, std::vector<const TrackOutput*> tracks, std::vector<ExpectedPart> parts, std::u32string_view meant) {
  Alignment alignment = Align(meant, parts);
  const int cost = alignment.cost + OverlongCost(parts, alignment);
  return Reading{kind, std::move(tracks), std::move(parts), std::move(alignment), cost};
}

// The closest reading: every set of the tracks the settings send (lower tracks first, so that of
// two tracks with the same sentinels the lower is taken), then the tag's output.
Reading ClosestReading(const ReaderOutput& output, std::u32string_view meant) {
  std::optional<Reading> best;
  const auto consider = [&](Reading reading) {
    if (!best || reading.cost < best->cost) best = std::move(reading);
  };
  const std::size_t count = output.tracks.size();
  for (unsigned mask = 1; mask < (1u << count); ++mask) {
    std::vector<const TrackOutput*> tracks;
    for (std::size_t t = 0; t < count; ++t) {
      if ((mask & (1u << t)) != 0) tracks.push_back(&output.tracks[t]);
    }
    consider(Read(CardKind::Magnetic, tracks, MagneticParts(output, tracks), meant));
  }
  if (output.rfid) consider(Read(CardKind::Rfid, {}, RfidParts(*output.rfid), meant));
  if (!best) consider(Read(CardKind::Unknown, {}, {}, meant));
  return std::move(*best);
}

bool SameCharacter(char32_t expected, char32_t arrived) {
  return expected == arrived || (expected == CARRIAGE_RETURN && arrived == U'\n');
}

CardPart PartOf(const ExpectedPart& expected) {
  CardPart part{expected.kind, expected.track, expected.setting, {}, {}, {}, PartState::AsSet};
  if (expected.accepts == nullptr) part.expected = SecretText(1, expected.literal);
  return part;
}

// The parts in the order they arrived, each expected part once (a missing one where it belongs),
// and the characters no part accounts for as parts of their own.
std::vector<CardPart> Parts(const Reading& reading, const KeyArrivals& arrivals, std::u32string_view meant) {
  std::vector<CardPart> parts;
  std::vector<bool> outside;  // per part in `parts`: data characters that do not belong to it
  std::size_t next = 0;       // the next expected part not yet placed
  std::vector<std::size_t> placed(reading.parts.size());
  const auto placeUpTo = [&](std::size_t j) {
    for (; next <= j && next < reading.parts.size(); ++next) {
      placed[next] = parts.size();
      parts.push_back(PartOf(reading.parts[next]));
      outside.push_back(false);
    }
  };
  for (const AlignmentStep& step : reading.alignment.steps) {
    const char32_t arrived = step.kind == StepKind::Skip ? 0 : arrivals[step.position].character;
    const char32_t wanted = step.kind == StepKind::Skip ? 0 : meant[step.position];
    if (step.kind == StepKind::Extra) {
      if (step.part > 0) placeUpTo(step.part - 1);  // the parts before it are done
      if (parts.empty() || parts.back().kind != PartKind::Extra) {
        parts.push_back(CardPart{PartKind::Extra, 0, std::nullopt, {}, {}, {}, PartState::Unexpected});
        outside.push_back(false);
      }
      parts.back().expected += wanted;
      parts.back().arrived += arrived;
      continue;
    }
    placeUpTo(step.part);
    CardPart& part = parts[placed[step.part]];
    switch (step.kind) {
      case StepKind::Match:
        part.arrived += arrived;
        if (!SameCharacter(part.expected.front(), arrived)) part.state = PartState::Changed;
        break;
      case StepKind::Substitute:
        part.arrived += arrived;
        part.state = PartState::Changed;
        break;
      case StepKind::Skip: part.state = PartState::Missing; break;
      case StepKind::Absorb:
        part.expected += wanted;
        part.arrived += arrived;
        if (arrived != wanted) part.state = PartState::Changed;
        if (!reading.parts[step.part].accepts(wanted)) outside[placed[step.part]] = true;
        break;
      case StepKind::Extra: break;
    }
  }
  placeUpTo(reading.parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (outside[i]) parts[i].state = PartState::Changed;
  }
  return parts;
}

// What arrived for a data part, with what the mask hides in what the reader meant hidden in it:
// a tag's number is shown, its memory and a track's number, name and other fields are not.
SecretText MaskedArrival(const CardPart& part, bool memory) {
  if (part.track == 0 && !memory) return part.arrived;
  const SecretText hidden = part.track == 0 ? SecretText(part.expected.size(), MASK) : MaskTrackData(part.track, part.expected);
  SecretText masked = part.arrived;
  for (std::size_t i = 0; i < masked.size() && i < hidden.size(); ++i) {
    if (hidden[i] == MASK && part.expected[i] != MASK) masked[i] = MASK;
  }
  return masked;
}

void FindCardNumber(DecodedCard& card) {
  for (const CardPart& part : card.parts) {
    if (part.kind != PartKind::Data || part.track == 0) continue;
    if (part.track == 1) {
      SecretText name;
      if (std::optional<SecretText> digits = Track1Number(part.expected, &name)) {
        if (!card.number) card.number = CardNumber{1, *digits, MaskNumber(*digits), PassesLuhn(*digits)};
        card.holderName = name;
        card.maskedName = MaskName(name);
      }
    } else if (part.track == 2 && !card.number) {
      if (std::optional<SecretText> digits = Track2Number(part.expected)) {
        card.number = CardNumber{2, *digits, MaskNumber(*digits), PassesLuhn(*digits)};
      }
    }
  }
}

void ReadTag(DecodedCard& card, const RfidOutput& rfid) {
  const auto data = std::find_if(card.parts.begin(), card.parts.end(), [](const CardPart& p) { return p.kind == PartKind::Data; });
  const std::u32string_view digits = data == card.parts.end() ? std::u32string_view() : std::u32string_view(data->expected);
  if (rfid.content == RfidContent::Memory) {
    card.numberProblem = CheckMemoryData(digits);
    return;
  }
  const TagNumber number = ReadTagNumber(digits, rfid);
  card.numberProblem = number.problem;
  card.renderings = RenderTagNumber(number, rfid);
}

}  // namespace

bool DecodedCard::AsSet() const {
  return kind != CardKind::Unknown && Differing().empty() && numberProblem == NumberProblem::None && (!gaps || gaps->asSet);
}

std::vector<const CardPart*> DecodedCard::Differing() const {
  std::vector<const CardPart*> differing;
  for (const CardPart& part : parts) {
    if (part.state != PartState::AsSet) differing.push_back(&part);
  }
  return differing;
}

DecodedCard DecodeCard(const KeyArrivals& arrivals, const ReaderOutput& output, const DeskTranslation& desk) {
  SecretText meant;
  meant.reserve(arrivals.size());
  for (const KeyArrival& arrival : arrivals) meant += MeantCharacter(arrival, desk);

  const Reading reading = ClosestReading(output, meant);
  DecodedCard card;
  card.kind = reading.kind;
  card.arrivals = arrivals.size();
  card.parts = Parts(reading, arrivals, meant);
  for (const TrackOutput& track : output.tracks) {
    const bool carried = std::find(reading.tracks.begin(), reading.tracks.end(), &track) != reading.tracks.end();
    if (card.kind == CardKind::Magnetic && !carried) card.absentTracks.push_back(track.Track());
  }
  const bool memory = card.kind == CardKind::Rfid && output.rfid->content == RfidContent::Memory;
  for (CardPart& part : card.parts) {
    if (part.kind == PartKind::Data) part.masked = MaskedArrival(part, memory);
  }
  if (card.kind == CardKind::Magnetic) FindCardNumber(card);
  if (card.kind == CardKind::Rfid) ReadTag(card, *output.rfid);
  card.gaps = MeasureGaps(arrivals, output.characterDelayMs);
  return card;
}

}  // namespace cardsetup
