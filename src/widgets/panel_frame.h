// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A panel of the keyboard window: the sunken frame it stands in and the
// controls placed inside it, all held in twips.
#include <vector>

#include "platform/placed_widget.h"

namespace quorvane {

class PanelFrame {
public:
    PanelFrame(QWidget* area, TwipsPerPixel tpp, float left, float top, float width, float height);

    PlacedWidget& frame() { return frame_; }
    QWidget* widget() const { return frame_.widget(); }
    // Places a control of the panel, in twips from the panel's top-left corner.
    void place(QWidget* control, float left, float top, float width, float height);
    // A new scale: the frame and every control re-derive their pixels.
    void setTwipsPerPixel(TwipsPerPixel tpp);

private:
    TwipsPerPixel tpp_;
    PlacedWidget frame_;
    std::vector<PlacedWidget> controls_;
};

}  // namespace quorvane
