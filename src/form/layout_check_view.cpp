/*
 * Builds the test window's "Keyboard layout" box and fills it from two inputs: a layout, either
 * the one the LayoutFinder returns (FindLayout) or one picked in the combo box (OnChosen), and the
 * ReaderOutput given to Check. checked_ is the layout the table describes, and output_ keeps the
 * last output so that picking another layout can re-run Check without the caller passing the
 * output again. ShowSource writes the line naming the layout and where it came from. Check
 * rebuilds the rows, the summary and the sentinel suggestions, and leaves them all empty while no
 * layout is loaded.
 */
#include "form/layout_check_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "settings/setting_table.h"
#include "text/translation.h"
#include "typing/known_layouts.h"
#include "typing/layout_check.h"
#include "typing/typing_text.h"

namespace cardsetup {
namespace {

QString Words(const SettingsText& text) { return TranslatedMessage(text); }

QString Shown(char32_t c) { return QString::fromStdString(CharacterShown(c)); }

QString Label(SettingId id) { return QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, SettingOf(id).label); }

// An empty `instead` means no candidate is left for this sentinel. Otherwise the candidates are
// joined with commas, so instead {a, b} ends the line with "keeps a, b unchanged".
QString SuggestionText(const SentinelSuggestion& suggestion) {
  if (suggestion.instead.empty()) {
    return LayoutCheckView::tr("%1 %2: no character this layout keeps unchanged could take its place")
        .arg(Label(suggestion.setting), Shown(suggestion.current));
  }
  QStringList instead;
  for (const char32_t c : suggestion.instead) instead << Shown(c);
  return LayoutCheckView::tr("%1 %2: this layout keeps %3 unchanged")
      .arg(Label(suggestion.setting), Shown(suggestion.current), instead.join(QStringLiteral(", ")));
}

}  // namespace

// The description is added only for a known layout with the same name and a non-empty description;
// any other name comes back as its bare text.
QString LayoutShown(const LayoutName& name) {
  const QString text = QString::fromStdString(name.Text());
  for (const KnownLayout& known : KnownLayouts()) {
    if (known.name == name && !known.description.empty()) {
      return QStringLiteral("%1 (%2)").arg(text, QString::fromStdString(known.description));
    }
  }
  return text;
}

LayoutCheckView::LayoutCheckView(LayoutFinder findLayout, QWidget* parent)
    : QGroupBox(tr("Keyboard layout"), parent), findLayout_(std::move(findLayout)) {
  source_ = new QLabel;
  source_->setObjectName(QStringLiteral("layoutSource"));
  source_->setWordWrap(true);
  source_->setTextFormat(Qt::PlainText);
  list_ = new QComboBox;
  list_->setObjectName(QStringLiteral("layoutList"));
  list_->setFocusPolicy(Qt::ClickFocus);
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("layoutSummary"));
  summary_->setWordWrap(true);
  summary_->setTextFormat(Qt::PlainText);
  characters_ = new QTreeWidget;
  characters_->setObjectName(QStringLiteral("layoutCharacters"));
  characters_->setHeaderLabels({tr("Character"), tr("Reader's key"), tr("On this layout"), tr("Sent for")});
  characters_->setRootIsDecorated(false);
  characters_->setSelectionMode(QAbstractItemView::NoSelection);
  characters_->setFocusPolicy(Qt::NoFocus);
  characters_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  suggestions_ = new QLabel;
  suggestions_->setObjectName(QStringLiteral("layoutSuggestions"));
  suggestions_->setWordWrap(true);
  suggestions_->setTextFormat(Qt::PlainText);

  auto* choice = new QHBoxLayout;
  choice->addWidget(new QLabel(tr("Check another layout:")));
  choice->addWidget(list_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(source_);
  layout->addLayout(choice);
  layout->addWidget(summary_);
  layout->addWidget(characters_);
  layout->addWidget(suggestions_);

  FillList();
  connect(list_, &QComboBox::activated, this, &LayoutCheckView::OnChosen);
}

// Entry 0 stands for the layout in force and carries no item data. Each later entry carries the
// layout's name text as data, which OnChosen parses back; its visible text puts the description
// first, as "German (de)".
void LayoutCheckView::FillList() {
  list_->addItem(tr("The layout in force"));
  for (const KnownLayout& known : KnownLayouts()) {
    const QString name = QString::fromStdString(known.name.Text());
    list_->addItem(known.description.empty() ? name : QStringLiteral("%1 (%2)").arg(QString::fromStdString(known.description), name),
                   name);
  }
}

void LayoutCheckView::FindLayout() {
  inForce_ = findLayout_();
  checked_ = inForce_;
  // setCurrentIndex does not emit activated, so this brings the list back to entry 0 without
  // running OnChosen again.
  list_->setCurrentIndex(0);
  ShowSource();
}

void LayoutCheckView::OnChosen(int index) {
  // Index 0, or -1 for no entry, goes back to the layout in force.
  if (index <= 0) {
    checked_ = inForce_;
  } else {
    const std::optional<LayoutName> name = LayoutName::Parse(list_->itemData(index).toString().toStdString());
    std::optional<LayoutInForce> chosen = name ? ChosenLayout(*name) : std::nullopt;
    // A name that does not parse, or a layout ChosenLayout cannot load, leaves checked_ with no
    // layout but marked Chosen. ShowSource then says the chosen layout cannot be loaded, rather
    // than that no layout is in force.
    checked_ = chosen ? std::move(*chosen) : LayoutInForce{};
    if (!chosen) checked_.origin = LayoutOrigin::Chosen;
  }
  ShowSource();
  // The table is rebuilt for the new layout before layoutChosen reaches anyone listening.
  Check(output_);
  emit layoutChosen();
}

void LayoutCheckView::ShowSource() {
  QString text;
  if (checked_.origin == LayoutOrigin::Chosen) {
    text = checked_.layout ? tr("Checking %1, chosen from the list").arg(LayoutShown(checked_.layout->Name()))
                           : tr("xkb-data cannot load the layout chosen");
  } else if (checked_.layout) {
    text = tr("Layout in force: %1, from %2").arg(LayoutShown(checked_.layout->Name()), Words(LayoutOriginText(checked_)));
  } else {
    text = tr("No keyboard layout can be read from xkb-data");
  }
  // The problem goes on a line of its own under either kind of source line.
  if (!checked_.problem.empty()) {
    text += QLatin1Char('\n') + tr("Passed over a layout xkb-data does not know: %1").arg(QString::fromStdString(checked_.problem));
  }
  source_->setText(text);
}

void LayoutCheckView::Check(const ReaderOutput& output) {
  // The output is stored before the early return, so a layout chosen later is checked against this
  // output even when no layout is loaded now.
  output_ = output;
  characters_->clear();
  summary_->clear();
  suggestions_->clear();
  if (!checked_.layout) return;
  const LayoutCheck check = CheckLayout(output, *checked_.layout);
  QFont marked = characters_->font();
  marked.setBold(true);
  for (const CheckedCharacter& character : check.characters) {
    QStringList uses;
    for (const SettingsText& use : UseTexts(character)) uses << Words(use);
    auto* row = new QTreeWidgetItem(characters_, {Shown(character.character), Words(ReaderKeyText(character.outcome)),
                                                  Words(DeskOutcomeText(character.outcome)), uses.join(QStringLiteral(", "))});
    // Only rows whose outcome differs are set in bold, and every column of them, which is what the
    // summary's "(in bold)" refers to.
    if (character.outcome.Differs()) {
      for (int column = 0; column < row->columnCount(); ++column) row->setFont(column, marked);
    }
  }
  const std::size_t differing = check.Differing().size();
  // For example, 3 differing rows out of 12 read "types 3 of the 12 characters ... otherwise".
  summary_->setText(differing == 0 ? tr("This layout types every character the settings make the reader send as the reader means it.")
                                   : tr("This layout types %1 of the %2 characters the settings make the reader send otherwise (in bold).")
                                         .arg(differing)
                                         .arg(check.characters.size()));
  QStringList suggestions;
  for (const SentinelSuggestion& suggestion : check.suggestions) suggestions << SuggestionText(suggestion);
  // The heading is added only when there is at least one suggestion. Joining with a newline and a
  // bullet then puts each suggestion on its own bulleted line under the heading, and an empty list
  // hides the label.
  if (!suggestions.isEmpty()) suggestions.prepend(tr("Sentinels this layout changes, and characters it keeps that could take their place:"));
  suggestions_->setText(suggestions.join(QStringLiteral("\n\u2022 ")));
  suggestions_->setVisible(!suggestions.isEmpty());
}

}  // namespace cardsetup
