/*
 * Shows, in a window beside the form, what a reader types and how it decodes. KeyCapture hands
 * each key to OnArrival. There the first key of a card starts a CardCollector with the output in
 * force and the desk's translation. A card ends when the collector completes it, or when
 * CheckPause, woken by the single-shot timer, finds the pause over; EndCard then decodes it.
 * ShowAll redraws every widget from the card arriving, the last card, its decoding and the eye
 * button. The form's exchange signals turn the actions off and on and decode again, and a hide
 * that the program asks for forgets everything.
 */
#include "form/reader_test_window.h"

#include <algorithm>

#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "form/decoded_card_view.h"
#include "form/form_actions.h"
#include "form/key_capture.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "text/translation.h"
#include "typing/arrival_shown.h"
#include "typing/desk_typing.h"
#include "typing/layout_slips.h"
#include "typing/typing_text.h"

namespace cardsetup {
namespace {

// Space left between the form's frame and this window's frame, on whichever side the window goes.
constexpr int GAP_BESIDE_FORM = 8;

// An eye, drawn for the button that shows numbers in full.
QIcon EyeIcon(const QPalette& palette) {
  // Drawn in the palette's button-text colour on a transparent 32 by 32 pixmap, so the icon
  // follows the palette it is given.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.color(QPalette::ButtonText), 2.5));
  QPainterPath lids;
  // Two quadratic curves between (3,16) and (29,16), one bending up and one down, make the closed
  // outline of the lids; the pupil is a filled circle of radius 4.5 at the centre.
  lids.moveTo(3, 16);
  lids.quadTo(16, 2, 29, 16);
  lids.quadTo(16, 30, 3, 16);
  painter.drawPath(lids);
  painter.setBrush(palette.color(QPalette::ButtonText));
  painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
  return QIcon(pixmap);
}

// Whether the desk's layout explains every slip: it types what arrived for what the reader meant.
bool Explains(const DeskTranslation& desk, const LayoutSlips& slips) {
  // An arrived value of 0 means nothing arrived for the key meant, which the layout explains only
  // when that key is dead or types nothing. Otherwise the layout must type exactly what arrived.
  return std::all_of(slips.begin(), slips.end(), [&](const LayoutSlip& slip) {
    const DeskOutcome outcome = desk.Typed(slip.meant);
    return slip.arrived == 0 ? outcome.kind == DeskTyping::DeadKey || outcome.kind == DeskTyping::Nothing
                             : outcome.kind == DeskTyping::Other && outcome.typed == slip.arrived;
  });
}

}  // namespace

ReaderTestWindow::ReaderTestWindow(SetupForm& form, FormActions& actions, Clock& clock, LayoutFinder findLayout)
    : QDialog(&form, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form),
      actions_(actions),
      clock_(clock) {
  setWindowTitle(tr("Test Reader"));
  capture_ = new KeyCapture(clock_, [this](const KeyArrival& arrival) { OnArrival(arrival); });
  capture_->setObjectName(QStringLiteral("arrival"));

  eye_ = new QToolButton;
  eye_->setObjectName(QStringLiteral("showNumbers"));
  eye_->setCheckable(true);
  eye_->setIcon(EyeIcon(palette()));
  eye_->setText(tr("Show numbers"));
  eye_->setToolTip(tr("Shows card numbers and data in full while pressed"));
  eye_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  eye_->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the reader's field
  getSettings_ = new QPushButton(tr("Get Settings From Device"));
  getSettings_->setObjectName(QStringLiteral("getSettings"));
  getSettings_->setToolTip(tr("Reads the reader in use onto the form, and checks what arrived against its settings"));
  getSettings_->setFocusPolicy(Qt::NoFocus);
  // Keeps the button from becoming the dialog's default, which a carriage return from the reader
  // could otherwise press.
  getSettings_->setAutoDefault(false);

  slips_ = new QLabel;
  slips_->setObjectName(QStringLiteral("layoutMessage"));
  // Plain text, so card data containing markup characters is shown as typed.
  slips_->setTextFormat(Qt::PlainText);
  slips_->setWordWrap(true);
  QFont bold = slips_->font();
  bold.setBold(true);
  slips_->setFont(bold);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("status"));
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);
  card_ = new DecodedCardView;
  layout_ = new LayoutCheckView(std::move(findLayout));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(eye_);
  buttons->addStretch(1);
  buttons->addWidget(getSettings_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(capture_);
  layout->addLayout(buttons);
  layout->addWidget(slips_);
  // The card view and the layout check share any extra height equally.
  layout->addWidget(card_, 1);
  layout->addWidget(layout_, 1);
  layout->addWidget(status_);
  resize(820, 940);

  // Armed again after each key, with the time left until the pause would end the card.
  pause_.setSingleShot(true);
  connect(&pause_, &QTimer::timeout, this, &ReaderTestWindow::CheckPause);
  connect(eye_, &QToolButton::toggled, this, [this] { ShowAll(); });
  connect(getSettings_, &QPushButton::clicked, this, &ReaderTestWindow::OnGetSettings);
  connect(&form_, &SetupForm::exchangeBegan, this, &ReaderTestWindow::OnExchangeBegan);
  connect(&form_, &SetupForm::exchangeEnded, this, &ReaderTestWindow::OnExchangeEnded);
  connect(card_, &DecodedCardView::formatChosen, this, &ReaderTestWindow::OnFormatChosen);
  // A layout picked in the check view changes how keys translate: the last card is decoded again
  // and the keyboard goes back to the reader's field.
  connect(layout_, &LayoutCheckView::layoutChosen, this, [this] {
    Decode();
    ShowAll();
    capture_->setFocus(Qt::OtherFocusReason);
  });
}

// Card data is wiped on destruction too, not only on a hide.
ReaderTestWindow::~ReaderTestWindow() { Forget(); }

bool ReaderTestWindow::NumbersShown() const { return eye_->isChecked(); }

void ReaderTestWindow::Open() {
  // The layout and the settings in force are read again on each Open, since either may have
  // changed while the window was away.
  layout_->FindLayout();
  output_ = OutputInForce();
  layout_->Check(output_);
  // Set from the form's state now, since the exchange signals report only changes.
  AllowActions(!form_.ExchangeRunning());
  status_->setText(tr("What arrives is checked against the settings on the form, as Set Device would send them; "
                      "Get Settings From Device puts the reader's own on the form first."));
  ShowAll();
  // Placed only when not already showing, so a window the user moved stays where it is.
  if (!isVisible()) PlaceBesideForm();
  show();
  raise();
  activateWindow();
  capture_->setFocus(Qt::OtherFocusReason);
}

void ReaderTestWindow::PlaceBesideForm() {
  const QScreen* screen = form_.screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  // A frame taller than the screen's room shrinks the client area by the decoration's height as
  // well, e.g. room 900, frame 970, client 940 gives a client height of 900 - 30 = 870.
  if (room.isValid() && frameGeometry().height() > room.height()) resize(width(), room.height() - (frameGeometry().height() - height()));
  const QRect formFrame = form_.frameGeometry();
  const QRect own = frameGeometry();
  // QRect::right() is left + width - 1, hence the + 1 before the gap.
  QPoint at(formFrame.right() + 1 + GAP_BESIDE_FORM, formFrame.top());
  if (room.isValid()) {
    // With no room on the right, the window goes left of the form, but never past the screen's
    // left edge.
    if (at.x() + own.width() > room.right() + 1) at.setX(std::max(room.left(), formFrame.left() - GAP_BESIDE_FORM - own.width()));
    // The max keeps clamp's upper bound from falling below its lower one when the window is taller
    // than the room; the window then sits at the top.
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - own.height())));
  }
  move(at);
}

ReaderOutput ReaderTestWindow::OutputInForce() const { return ReaderOutputOf(actions_.RecordInForce()); }

DeskTranslation ReaderTestWindow::Desk() const {
  const LayoutInForce& checked = layout_->Checked();
  // With no layout found, a default translation is used.
  return checked.layout ? DeskTranslation(*checked.layout) : DeskTranslation();
}

void ReaderTestWindow::OnArrival(const KeyArrival& arrival) {
  // No collector means no card is in progress, so this key is the first of a new one.
  if (!arriving_) {
    // A new card: the one before is gone, and this one is read against the settings in force now.
    last_ = KeyArrivals();
    decoded_.reset();
    output_ = OutputInForce();
    arriving_.emplace(output_, Desk());
  }
  typedSoFar_.push_back(arrival);
  // Add returns true once the collector holds a whole card.
  if (arriving_->Add(arrival)) {
    EndCard();
    return;
  }
  if (const std::optional<std::int64_t> at = arriving_->PauseEndsAtMs()) {
    // The timer fires one millisecond past the pause's end, never sooner than 1 ms, e.g. an end at
    // 5000 with the clock at 4800 gives 201 ms.
    pause_.start(static_cast<int>(std::max<std::int64_t>(1, *at + 1 - static_cast<std::int64_t>(clock_.NowMs()))));
  }
  ShowAll();
}

void ReaderTestWindow::CheckPause() {
  // A timeout with no card, or an empty one, has nothing to end.
  if (!arriving_ || arriving_->Empty()) return;
  const std::int64_t now = static_cast<std::int64_t>(clock_.NowMs());
  if (arriving_->PauseEnds(now)) {
    EndCard();
  } else if (const std::optional<std::int64_t> at = arriving_->PauseEndsAtMs()) {
    pause_.start(static_cast<int>(std::max<std::int64_t>(1, *at + 1 - now)));
  }
}

void ReaderTestWindow::EndCard() {
  pause_.stop();
  // The card is taken before the collector is dropped; it is decoded with the output captured at
  // its first key and the layout checked now.
  last_ = arriving_->Take();
  arriving_.reset();
  typedSoFar_ = KeyArrivals();
  decoded_ = DecodeCard(last_, output_, Desk());
  ShowAll();
}

void ReaderTestWindow::Decode() {
  output_ = OutputInForce();
  layout_->Check(output_);
  // With no card yet, the decoding stays empty.
  if (!last_.empty()) decoded_ = DecodeCard(last_, output_, Desk());
}

void ReaderTestWindow::ShowAll() {
  const bool shown = NumbersShown();
  eye_->setText(shown ? tr("Hide numbers") : tr("Show numbers"));
  // The widgets let go of the texts they show before those are wiped.
  capture_->ShowCharacters(QString());
  slips_->clear();
  texts_.Wipe();
  // A card still arriving is shown in the field in place of the last decoded one.
  if (!typedSoFar_.empty()) {
    capture_->ShowCharacters(texts_.Keep(CardQString(ArrivingShown(typedSoFar_, shown))));
  } else if (decoded_) {
    capture_->ShowCharacters(texts_.Keep(CardQString(ArrivalShown(*decoded_, shown))));
  }
  if (decoded_) {
    card_->Show(*decoded_, output_, shown);
  } else {
    card_->Clear();
  }
  ShowLayoutSlips();
}

void ReaderTestWindow::ShowLayoutSlips() {
  // Slips come from the card arriving if there is one, else from the last card.
  const LayoutSlips slips = FindLayoutSlips(typedSoFar_.empty() ? last_ : typedSoFar_);
  if (slips.empty()) {
    slips_->hide();
    return;
  }
  const LayoutInForce& inForce = layout_->InForce();
  QString text = TranslatedMessage(LayoutSlipText(slips, NumbersShown()));
  // If the layout in force explains every slip, the text names it; if it does not, the text says
  // the desk types with another; with no layout found, only the slips are shown.
  if (inForce.layout && Explains(DeskTranslation(*inForce.layout), slips)) {
    text += QLatin1Char('\n') + tr("The layout in force is %1.").arg(LayoutShown(inForce.layout->Name()));
  } else if (inForce.layout) {
    text += QLatin1Char('\n') + tr("The layout in force, %1, does not type them so: the desk types with another layout.")
                                    .arg(LayoutShown(inForce.layout->Name()));
  }
  // Keep holds the text so that the next Wipe clears it.
  slips_->setText(texts_.Keep(text));
  slips_->show();
}

void ReaderTestWindow::OnGetSettings() {
  // An exchange in progress ignores the click, as the form handles one exchange at a time.
  if (form_.ExchangeRunning()) return;
  status_->setText(tr("Reading the settings of the reader in use..."));
  actions_.OnGetSettings();
}

void ReaderTestWindow::AllowActions(bool allowed) {
  getSettings_->setEnabled(allowed);
  card_->AllowFormatChoice(allowed);
}

void ReaderTestWindow::OnExchangeBegan() { AllowActions(false); }

void ReaderTestWindow::OnExchangeEnded() {
  AllowActions(true);
  if (!isVisible()) return;
  if (!form_.m_strInfo.isEmpty()) status_->setText(tr("The form says: %1").arg(form_.m_strInfo));
  // The settings in force may be others now.
  Decode();
  ShowAll();
}

void ReaderTestWindow::OnFormatChosen(bool decimal, bool reversed) {
  if (form_.ExchangeRunning()) return;
  // Only the form's checks change here, with their enable rules; nothing reaches the reader until
  // Set Device.
  form_.SetCheck(ID_DEC_OUTPUT, decimal);
  form_.SetCheck(ID_REVERSE_OUTPUT, reversed);
  form_.ApplyEnableRules();
  NumberRendering chosen;
  chosen.decimal = decimal;
  chosen.reversed = reversed;
  status_->setText(tr("The form now has %1; Set Device sends it to the reader.").arg(TranslatedMessage(RenderingSettings(chosen))));
}

void ReaderTestWindow::hideEvent(QHideEvent* event) {
  // Closed (the close box, Esc, the form going): forgotten. Minimised: kept.
  if (!event->spontaneous()) Forget();
  QDialog::hideEvent(event);
}

void ReaderTestWindow::Forget() {
  pause_.stop();
  arriving_.reset();
  typedSoFar_ = KeyArrivals();
  last_ = KeyArrivals();
  decoded_.reset();
  // Blocked so that unchecking the eye does not call ShowAll in the middle of the clearing.
  const QSignalBlocker quiet(eye_);
  eye_->setChecked(false);
  capture_->ShowCharacters(QString());
  slips_->clear();
  slips_->hide();
  status_->clear();
  card_->Clear();
  texts_.Wipe();
}

}  // namespace cardsetup
