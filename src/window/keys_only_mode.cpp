// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/keys_only_mode.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "layout/default_layout.h"
#include "layout/layout_elements.h"
#include "platform/window_system.h"
#include "widgets/caption_widgets.h"
#include "window/keys_only_shape.h"

namespace quorvane {
namespace {

// Switches a window between its full look and one cut down to its keys. toggle drives both ways:
// it hides or shows the panels, has the window system drop or restore the border, and resizes the
// window. On the way in, cutToKeys also turns the controls' places into a region through
// computeKeysOnlyShape. The frame's size is measured on the way in and used on the way out.
// Without a window system the panels and the size still change, but the border and shape do not.
constexpr float kFullHeight = 4845;

ShapeControl shapeControlOf(const PlacedWidget& control) {
    return {control.left(), control.top(), control.width(), control.height(), control.isVisible()};
}

}  // namespace

KeysOnlyMode::KeysOnlyMode(QWidget* area, const TwipsPerPixel& tpp, QMainWindow* window, const LayoutElements& elements,
                           WindowSystem* windowSystem)
    : QObject(area), tpp_(tpp), window_(window), elements_(elements), windowSystem_(windowSystem) {
    auto* keysOnly = new FittedButton(QStringLiteral("KeysOnly"), area);
    keysOnly->setFocusPolicy(Qt::NoFocus);
    control_ = PlacedWidget(keysOnly, tpp, kKeysOnlyButton.left, kKeysOnlyButton.top, kKeysOnlyButton.width,
                            kKeysOnlyButton.height);
    connect(keysOnly, &QPushButton::clicked, this, [this] { toggle(); });
}

// The constructor put a FittedButton into control_, so the cast down holds.
QPushButton* KeysOnlyMode::button() const { return static_cast<QPushButton*>(control_.widget()); }

void KeysOnlyMode::cutToKeys() {
    if (!windowSystem_) return;
    std::vector<ShapeControl> controls;
    // An index without a key gives null and is skipped.
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (const PlacedWidget* key = elements_.keys->control(index)) controls.push_back(shapeControlOf(*key));
    // The layout's extra keys stand on the window while they are shown.
    for (std::size_t i = 0; i < kExtraKeyCount; ++i)
        controls.push_back(shapeControlOf(elements_.keys->extraControl(i)));
    for (const PlacedWidget* control : {elements_.keysOnlyButton, elements_.alwaysOnTopBox, elements_.layoutPanel,
                                        elements_.sizingPanel, elements_.commandsPanel})
        controls.push_back(shapeControlOf(*control));
    // Menu items stand on the window too, but have no width.
    const auto menus = window_->menuBar()->actions();
    for (int i = 0; i < menus.size(); ++i) controls.push_back(ShapeControl{{}, {}, {}, {}, true});
    const ShapeOffsets offsets;
    QRegion shape;
    // QRect's corners are both inside it, while right and bottom of a PixelRect lie just outside,
    // hence the minus one.
    for (const PixelRect& rect :
         computeKeysOnlyShape(controls, static_cast<float>(tpp_.x), static_cast<float>(tpp_.y), offsets))
        shape += QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    // The offsets assume a frame, caption and menu bar around the client area; keep the
    // rectangles over the keys wherever the keys' area really starts.
    const QPoint client = control_.widget()->parentWidget()->mapTo(window_, QPoint(0, 0));
    // If the keys' area starts at (0, 25), offsets of 3 and 42 move the shape by (-3, -17).
    shape.translate(client.x() - offsets.left, client.y() - offsets.top);
    // This region is already in window pixels, so it must be added after the shift.
    shape += partAboveRegion_();
    windowSystem_->setShape(window_, shape);
}

int KeysOnlyMode::keysOnlyHeight() const { return twipsToPixels(kKeysOnlyWindowHeight, tpp_.y) + partAboveHeight_(); }

// Both functions must be callable, as they are called without a check. Until this runs, the
// defaults add no height and no region.
void KeysOnlyMode::setPartAbove(std::function<int()> height, std::function<QRegion()> region) {
    partAboveHeight_ = std::move(height);
    partAboveRegion_ = std::move(region);
}

void KeysOnlyMode::restore() {
    if (windowSystem_) windowSystem_->clearShape(window_);
}

void KeysOnlyMode::toggle() {
    const std::array<PlacedWidget*, 3> panels{elements_.layoutPanel, elements_.sizingPanel, elements_.commandsPanel};
    if (!active_) {
        // The panels must be hidden before cutToKeys reads their visibility, or they would stay in
        // the shape.
        for (PlacedWidget* panel : panels) panel->setVisible(false);
        // Without its border the window's outer size is its own; keep the outer width.
        const QRect outer = window_->frameGeometry();
        // Measured while the border is still there. An outer width of 606 around 600 gives 6: the
        // window stays 606 wide without its border, and the way back takes it to 606 - 6 = 600.
        frameExtra_ = outer.size() - window_->geometry().size();
        if (windowSystem_) windowSystem_->setBorder(window_, false);
        window_->resize(outer.width(), keysOnlyHeight());
        cutToKeys();
        active_ = true;
    } else {
        restore();
        for (PlacedWidget* panel : panels) panel->setVisible(true);
        if (windowSystem_) windowSystem_->setBorder(window_, true);
        // resize counts only the inside of the frame, so the frame's share comes off the full
        // height too. The lower limit of 1 keeps the size from reaching zero.
        window_->resize(std::max(1, window_->width() - frameExtra_.width()),
                        std::max(1, twipsToPixels(kFullHeight, tpp_.y) + partAboveHeight_() - frameExtra_.height()));
        active_ = false;
    }
}

// The argument reaches only the button. cutToKeys reads the scale through tpp_, so the owner must
// update the value it refers to before calling this. The window's size is not changed here.
void KeysOnlyMode::setTwipsPerPixel(TwipsPerPixel tpp) {
    control_.setTwipsPerPixel(tpp);
    if (active_) cutToKeys();
}

}  // namespace quorvane
