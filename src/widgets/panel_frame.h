#pragma once
// The sunken frame each panel of the keyboard window stands in.
#include <QFrame>

#include "platform/forms.h"

namespace quorvane {

inline FormControl makePanelFrame(QWidget* area, TwipsPerPixel tpp, float left, float top, float width,
                                  float height) {
    auto* frame = new QFrame(area);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return FormControl(frame, tpp, left, top, width, height);
}

}  // namespace quorvane
