/*
 * Qt widget that shows one decoded card: a summary label, a table of its parts, a list of
 * differences and, for tags, a table of number renderings with a button that emits the chosen
 * format. Show always starts from Clear, then fills the four areas in order, and each area hides
 * itself when it has nothing to show. Card text set on widgets passes through texts_.Keep, and
 * Clear calls texts_.Wipe before the next card. formats_ is filled in step with the rendering rows
 * and read back by row index when the button is pressed.
 */
#include "form/decoded_card_view.h"

#include <algorithm>

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "text/translation.h"
#include "typing/arrival_shown.h"
#include "typing/typing_text.h"

namespace cardsetup {
namespace {

// Translates a SettingsText built by the typing code into the user's language.
QString Words(const SettingsText& text) { return TranslatedMessage(text); }

QString StateWord(PartState state) {
  switch (state) {
    case PartState::AsSet: return DecodedCardView::tr("as set");
    case PartState::Changed: return DecodedCardView::tr("changed");
    case PartState::Missing: return DecodedCardView::tr("missing");
    case PartState::Unexpected: return DecodedCardView::tr("unexpected");
  }
  return {};
}

// What arrived for a part, on one line: a sentinel or carriage return by CharacterShown ("';'",
// "CR"), data as PartArrival gives it.
SecretText ArrivedOnOneLine(const CardPart& part, bool shown) {
  // An empty arrival shows as an em dash rather than a blank cell.
  if (part.arrived.empty()) return SecretText(U"\u2014");
  if (part.kind == PartKind::Data || part.kind == PartKind::Extra) return Visible(PartArrival(part, shown), false);
  // For sentinels and carriage returns only the first character that arrived is shown; a zero from
  // a dead key becomes the empty-set sign.
  const std::string word = CharacterShown(part.arrived.front());
  return TextOfUtf8(part.arrived.front() == 0 ? std::string("\u2205") : word);
}

QTreeWidget* Tree(const QStringList& headers, const char* name) {
  auto* tree = new QTreeWidget;
  tree->setObjectName(QString::fromLatin1(name));
  tree->setHeaderLabels(headers);
  tree->setRootIsDecorated(false);
  tree->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the reader's field
  // Columns fit their contents, so card text in a cell is not cut off.
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return tree;
}

}  // namespace

DecodedCardView::DecodedCardView(QWidget* parent) : QWidget(parent) {
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  parts_ = Tree({tr("Part"), tr("Arrived"), tr("Against the settings")}, "parts");
  parts_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  parts_->setSelectionMode(QAbstractItemView::NoSelection);
  differences_ = new QLabel;
  differences_->setObjectName(QStringLiteral("differences"));
  differences_->setTextFormat(Qt::PlainText);
  differences_->setWordWrap(true);

  renderings_ = Tree({tr("Rendering"), tr("Typed as"), tr("Settings"), QString()}, "renderings");
  // Single selection: the button acts on the one rendering that is current and selected.
  renderings_->setSelectionMode(QAbstractItemView::SingleSelection);
  useFormat_ = new QPushButton(tr("Use this format"));
  useFormat_->setObjectName(QStringLiteral("useFormat"));
  useFormat_->setFocusPolicy(Qt::NoFocus);
  useFormat_->setToolTip(tr("Sets Dec Output enable and Reverse output on the form; Set Device sends them to the reader"));
  renderingBox_ = new QWidget;
  auto* renderingLayout = new QVBoxLayout(renderingBox_);
  renderingLayout->setContentsMargins(0, 0, 0, 0);
  renderingLayout->addWidget(new QLabel(tr("The tag's number in each rendering the reader offers:")));
  renderingLayout->addWidget(renderings_);
  renderingLayout->addWidget(useFormat_, 0, Qt::AlignLeft);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(summary_);
  layout->addWidget(parts_);
  layout->addWidget(differences_);
  layout->addWidget(renderingBox_);

  connect(renderings_, &QTreeWidget::itemSelectionChanged, this, &DecodedCardView::UpdateFormatButton);
  connect(useFormat_, &QPushButton::clicked, this, &DecodedCardView::UseChosenFormat);
  // Puts the widget in its empty state, with the button disabled, before it is first shown.
  Clear();
}

void DecodedCardView::Clear() {
  summary_->setText(tr("No card yet."));
  parts_->clear();
  parts_->hide();
  differences_->clear();
  differences_->hide();
  renderings_->clear();
  formats_.clear();
  renderingBox_->hide();
  texts_.Wipe();
  // With the rendering rows gone there is no current item, so this disables the button.
  UpdateFormatButton();
}

void DecodedCardView::Show(const DecodedCard& card, const ReaderOutput& output, bool shown) {
  Clear();
  // As in the command-line report, a missing RFID section counts as reading the UID.
  const RfidContent content = output.rfid ? output.rfid->content : RfidContent::Uid;
  ShowSummary(card, output, shown);
  ShowParts(card, content, shown);
  ShowDifferences(card, content, shown);
  ShowRenderings(card);
}

void DecodedCardView::ShowSummary(const DecodedCard& card, const ReaderOutput& output, bool shown) {
  QStringList lines;
  switch (card.kind) {
    case CardKind::Magnetic: {
      QStringList carried;
      for (const TrackOutput& track : output.tracks) {
        // Carried tracks are those in the output not listed as absent: tracks 1, 2 and 3 with 3
        // absent give "track 1, 2", and track 3 gets its own line below.
        if (std::find(card.absentTracks.begin(), card.absentTracks.end(), track.Track()) == card.absentTracks.end()) {
          carried << QString::number(track.Track());
        }
      }
      lines << tr("Magnetic card, track %1").arg(carried.join(QStringLiteral(", ")));
      if (card.number) {
        const QString number = CardQString(shown ? card.number->digits : card.number->masked);
        lines << (card.number->luhnValid ? tr("Card number %1 (passes the Luhn check)") : tr("Card number %1 (fails the Luhn check)"))
                     .arg(number);
      }
      if (card.holderName) lines << tr("Cardholder %1").arg(CardQString(shown ? *card.holderName : *card.maskedName));
      for (const int track : card.absentTracks) lines << tr("Track %1 is not on this card").arg(track);
      break;
    }
    case CardKind::Rfid:
      lines << (output.rfid && output.rfid->content == RfidContent::Memory ? tr("Tag, its memory read") : tr("Tag, its number read"));
      break;
    case CardKind::Unknown: lines << tr("What arrived is nothing the settings make the reader send."); break;
  }
  if (card.gaps) lines << Words(GapText(*card.gaps));
  summary_->setText(texts_.Keep(lines.join(u'\n')));
}

void DecodedCardView::ShowParts(const DecodedCard& card, RfidContent content, bool shown) {
  for (const CardPart& part : card.parts) {
    auto* row = new QTreeWidgetItem(parts_);
    row->setText(0, Words(PartName(part, card.kind, content)));
    row->setText(1, texts_.Keep(CardQString(ArrivedOnOneLine(part, shown))));
    row->setText(2, StateWord(part.state));
  }
  parts_->setVisible(!card.parts.empty());
}

void DecodedCardView::ShowDifferences(const DecodedCard& card, RfidContent content, bool shown) {
  QStringList lines;
  // Unlike PrintCard, the gap line appears here only when the gaps differ; matching gaps are
  // already in the summary.
  for (const CardPart* part : card.Differing()) lines << texts_.Keep(Words(PartDifference(*part, card.kind, content, shown)));
  if (const SettingsText problem = NumberProblemText(card.numberProblem); !problem.empty()) lines << Words(problem);
  if (card.gaps && !card.gaps->asSet) lines << Words(GapText(*card.gaps));
  if (lines.isEmpty()) {
    // An Unknown card gets no "everything as set" line, its summary already saying nothing matched
    // the settings.
    differences_->setText(card.kind == CardKind::Unknown ? QString() : tr("Everything arrived as the settings say."));
  } else {
    lines.prepend(tr("What arrived differently from what the settings say:"));
    // Joining with "\n• " puts the heading on its own line and a bullet before every difference:
    // heading, a, b give "heading\n• a\n• b".
    differences_->setText(texts_.Keep(lines.join(QStringLiteral("\n\u2022 "))));
  }
  // The label is shown only when it has text, so an Unknown card with no differences shows nothing
  // here.
  differences_->setVisible(!differences_->text().isEmpty());
}

void DecodedCardView::ShowRenderings(const DecodedCard& card) {
  for (const NumberRendering& rendering : card.renderings) {
    auto* row = new QTreeWidgetItem(renderings_);
    row->setText(0, Words(RenderingName(rendering)));
    row->setText(1, texts_.Keep(CardQString(rendering.text)));
    row->setText(2, Words(RenderingSettings(rendering)));
    row->setText(3, rendering.asSet ? tr("as the settings in force say") : QString());
    // formats_ grows in the same order as the rows, so row i of renderings_ and formats_[i]
    // describe the same rendering.
    formats_.push_back({rendering.decimal, rendering.reversed});
  }
  renderingBox_->setVisible(!card.renderings.empty());
}

void DecodedCardView::AllowFormatChoice(bool allowed) {
  formatAllowed_ = allowed;
  UpdateFormatButton();
}

void DecodedCardView::UpdateFormatButton() {
  // A current row that was deselected does not count; the row must be both current and selected,
  // and the form must allow a choice.
  useFormat_->setEnabled(formatAllowed_ && renderings_->currentItem() != nullptr && renderings_->currentItem()->isSelected());
}

void DecodedCardView::UseChosenFormat() {
  const int row = renderings_->indexOfTopLevelItem(renderings_->currentItem());
  // Stops on no current row (index -1), a row past formats_, or a choice withdrawn after the
  // button was enabled.
  if (row < 0 || row >= static_cast<int>(formats_.size()) || !formatAllowed_) return;
  emit formatChosen(formats_[row].decimal, formats_[row].reversed);
}

}  // namespace cardsetup
