// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip of word suggestions between the menu bar and the keys' area:
// five buttons of equal width, the best suggestion at the left. Held in
// twips like every control of the window; an empty slot shows nothing and
// does nothing.
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <array>

#include "platform/placed_widget.h"
#include "suggestions/completion.h"
#include "widgets/caption_widgets.h"

namespace quorvane {

class SuggestionStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr float kWidth = 8760;
    static constexpr float kHeight = 420;
    static constexpr float kButtonWidth = kWidth / kSuggestionCount;

    SuggestionStrip(TwipsPerPixel tpp, QWidget* parent = nullptr);

    // At most five words, best first; the slots after them are emptied.
    void setWords(const QStringList& words);
    QStringList words() const { return words_; }
    FittedButton* button(int slot) const;
    const PlacedWidget& control(int slot) const { return controls_.at(slot); }

    // A new scale (a zoom, another screen) re-derives the pixels from the twips.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    // The strip's height in pixels at the current scale.
    int pixelHeight() const;
    // The five buttons' rectangles in `topLevel`'s pixels, for the keys-only shape.
    QRegion buttonsRegion(const QWidget* topLevel) const;

signals:
    // A click on a slot holding a word.
    void wordPicked(const QString& word);
    // The words shown changed, or the strip was shown or hidden.
    void wordsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TwipsPerPixel tpp_;
    QStringList words_;
    std::array<PlacedWidget, kSuggestionCount> controls_;
};

}  // namespace quorvane
