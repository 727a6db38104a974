// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panel_frame.h"

#include <QFrame>

namespace quorvane {
namespace {

// Builds a sunken frame inside the given area and keeps it, with the controls placed later, as
// twips positions whose pixels are worked out again when the scale changes.
QFrame* sunkenFrame(QWidget* area) {
    auto* frame = new QFrame(area);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

}  // namespace

PanelFrame::PanelFrame(QWidget* area, TwipsPerPixel tpp, float left, float top, float width, float height)
    : tpp_(tpp), frame_(sunkenFrame(area), tpp, left, top, width, height) {}

void PanelFrame::place(QWidget* control, float left, float top, float width, float height) {
    controls_.emplace_back(control, tpp_, left, top, width, height);
}

void PanelFrame::setTwipsPerPixel(TwipsPerPixel tpp) {
    // Kept for controls placed later; those already held are told one by one.
    tpp_ = tpp;
    frame_.setTwipsPerPixel(tpp);
    for (PlacedWidget& control : controls_) control.setTwipsPerPixel(tpp);
}

}  // namespace quorvane
