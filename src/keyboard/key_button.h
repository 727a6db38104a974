// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One key of the keyboard: a push button that draws itself from its key
// description (legends or arrow, state, colours) through the key painter,
// never through the platform style.
#include <QPushButton>

#include "keyboard/key_face.h"
#include "keyboard/key_table.h"
#include "platform/early_click_rule.h"

namespace quorvane {

class KeyButton : public QPushButton {
    Q_OBJECT
public:
    KeyButton(const KeyInfo& key, QWidget* parent);

    KeyIndex index() const { return index_; }
    QString caption() const { return caption_; }
    Arrow arrow() const { return arrow_; }

    // The armed mark of a sticky modifier or Caps Lock: a bold caption.
    bool isBold() const { return armed_; }
    void setBold(bool bold);
    // How far a hover dwell has run, 0 to 1; drawn as a fill growing across the key.
    void setDwellFraction(double fraction);
    bool isScanHighlighted() const { return scanHighlighted_; }
    void setScanHighlighted(bool highlighted);
    // Legends in place of the key table's caption (a keyboard layout's), and
    // the name assistive technology reads for them.
    void showLegends(const KeyLegends& legends, const QString& accessibleName);
    // Back to the key table's caption.
    void showTableCaption();
    // What the key shows now, as the key painter draws it.
    KeyFace face() const;
    // The colour scheme and legend size every key is drawn with.
    void setLook(const KeyColours& colours, int legendPercent);

signals:
    // A click by click() (hover, scanning, accessibility).
    void keyClicked(KeyIndex index);
    // The left button went down on the key, and up again on it: a click.
    void pressClicked(KeyIndex index);
    // The left button went down on the key, and up again (clicking or not).
    void keyPressed(KeyIndex index, const ClickPress& press);
    void pressEnded(KeyIndex index);
    // The key was hidden or disabled while held: its click is not sure any more.
    void pressDisturbed(KeyIndex index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KeyLegends legends_;
    KeyLegends tableLegends_;
    bool armed_ = false;
    bool scanHighlighted_ = false;

    KeyIndex index_;
    QString caption_;
    Arrow arrow_;
    bool clickedByPress_ = false;
    double dwellFraction_ = 0;
    KeyColours colours_ = standardKeyColours();
    int legendPercent_ = 100;
};

// The small caption font, or the closest face the system has at that size.
QFont smallKeyFont();

}  // namespace quorvane
