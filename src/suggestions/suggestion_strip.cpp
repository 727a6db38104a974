// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/suggestion_strip.h"

#include <QPushButton>

#include "widgets/caption_widgets.h"

namespace quorvane {

// The buttons are made once, as children of the strip, so Qt deletes them with it; later calls
// only change their text and state. Both setters at the end rely on `controls_` being filled,
// because they walk every slot.
SuggestionStrip::SuggestionStrip(TwipsPerPixel tpp, QWidget* parent) : QWidget(parent), tpp_(tpp) {
    setObjectName(QStringLiteral("suggestionStrip"));
    for (int slot = 0; slot < static_cast<int>(kSuggestionCount); ++slot) {
        auto* button = new FittedButton(this);
        button->setObjectName(QStringLiteral("suggestion%1").arg(slot + 1));
        // Like the keys, suggestions never take the focus from the application typed into.
        button->setFocusPolicy(Qt::NoFocus);
        // With five slots a button is 8760 / 5 = 1752 twips wide, so slot 2 starts at 3504.
        controls_[slot] = PlacedWidget(button, tpp, slot * kButtonWidth, 0, kButtonWidth, kHeight);
        // The handler looks up `words_` at the moment of the click, so this one connection serves
        // every later setWords. The bounds check covers slots past the end of a short list.
        connect(button, &QPushButton::clicked, this, [this, slot] {
            if (slot < words_.size()) emit wordPicked(words_.at(slot));
        });
    }
    setWords({});
    setTwipsPerPixel(tpp);
}

// The cast holds because the constructor puts nothing but FittedButtons into `controls_`. An index
// outside the array throws from at().
FittedButton* SuggestionStrip::button(int slot) const {
    return static_cast<FittedButton*>(controls_.at(slot).widget());
}

void SuggestionStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit wordsChanged();
}

void SuggestionStrip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit wordsChanged();
}

void SuggestionStrip::setWords(const QStringList& words) {
    // A shorter list is kept as it is, so `words_` never holds more entries than there are slots.
    words_ = words.mid(0, static_cast<int>(kSuggestionCount));
    for (int slot = 0; slot < static_cast<int>(kSuggestionCount); ++slot) {
        FittedButton* slotButton = button(slot);
        const bool filled = slot < words_.size();
        slotButton->setText(filled ? words_.at(slot) : QString());
        // An empty slot stays in place, so the strip's shape never changes, but
        // draws no frame and takes no clicks.
        slotButton->setFlat(!filled);
        slotButton->setEnabled(filled);
    }
    emit wordsChanged();
}

void SuggestionStrip::setTwipsPerPixel(TwipsPerPixel tpp) {
    // Must be stored before the height is set, since pixelHeight() reads it.
    tpp_ = tpp;
    for (PlacedWidget& control : controls_) control.setTwipsPerPixel(tpp);
    setFixedHeight(pixelHeight());
}

int SuggestionStrip::pixelHeight() const { return twipsToPixels(kHeight, tpp_.y); }

QRegion SuggestionStrip::buttonsRegion(const QWidget* topLevel) const {
    QRegion region;
    for (const PlacedWidget& control : controls_) {
        const QWidget* widget = control.widget();
        // mapTo needs `topLevel` to be an ancestor of the button. Empty slots are added too, since
        // they keep their place.
        region += QRect(widget->mapTo(topLevel, QPoint(0, 0)), widget->size());
    }
    return region;
}

}  // namespace quorvane
