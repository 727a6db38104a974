// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls whose captions must fit the small places the keyboard gives them.
#include <QCheckBox>
#include <QPushButton>

namespace quorvane {

// The font of the window's controls: a narrow sans face at 8 points, so that
// captions fit the places designed for them.
QFont formFont();
// `font` (the desktop's, as a rule) in the face every window of the program
// draws with, its size kept: one face file and its glyphs loaded, not one per window.
QFont inProgramFace(QFont font);

// A push button whose caption shrinks, never below a legible size, to fit its width.
class FittedButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Drawn with the scanning outline the keys have, while a scan highlights it.
    void setScanHighlighted(bool highlighted);
    bool isScanHighlighted() const { return scanHighlighted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool scanHighlighted_ = false;
};

// A check box whose caption wraps at spaces, like a label, and which toggles
// wherever it is clicked.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace quorvane
