// The "KeysOnly" look: no frame, no panels, and a window cut down to its visible keys.
#include <QCheckBox>
#include <QMenuBar>

#include "keyboard/keyboard_window.h"
#include "platform/window_system.h"
#include "window/keys_only_shape.h"
#include "window/keys_only_window.h"

namespace quorvane {
namespace {

constexpr float kKeysOnlyHeight = 3845;
constexpr float kFullHeight = 4845;

ShapeControl shapeControlOf(const FormControl& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height(), control.Visible()};
}

}  // namespace

void SetControlsRegion(Form1& form, WindowSystem& windowSystem) {
    std::vector<ShapeControl> controls;
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (const FormControl* key = form.keyControl(index)) controls.push_back(shapeControlOf(*key));
    for (const FormControl* control : {&form.Command19(), &form.Check1(), &form.Frame1(), &form.Frame2(), &form.Frame3()})
        controls.push_back(shapeControlOf(*control));
    // Menu items stand on the window too, but have no width.
    const auto menus = form.menuBar()->actions();
    for (int i = 0; i < menus.size(); ++i) controls.push_back(ShapeControl{{}, {}, {}, {}, true});

    const TwipsPerPixel tpp = form.twipsPerPixel();
    const ShapeOffsets offsets;
    QRegion shape;
    for (const PixelRect& rect : computeKeysOnlyShape(controls, static_cast<float>(tpp.x), static_cast<float>(tpp.y), offsets))
        shape += QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    // The offsets assume a frame, caption and menu bar around the client area; keep the
    // rectangles over the keys wherever the client area really starts.
    const QPoint client = form.clientArea()->mapTo(&form, QPoint(0, 0));
    shape.translate(client.x() - offsets.left, client.y() - offsets.top);
    windowSystem.setShape(&form, shape);
}

void SetFullRegion(Form1& form, WindowSystem& windowSystem) { windowSystem.clearShape(&form); }

void Form1::Command19_Click() {
    WindowSystem* windowSystem = services_.windowSystem;
    if (!fKeysOnly_) {
        frame1_.setVisible(false);
        frame2_.setVisible(false);
        frame3_.setVisible(false);
        // Without its border the window's outer size is its own; keep the outer width.
        const QRect outer = frameGeometry();
        frameExtra_ = outer.size() - geometry().size();
        if (windowSystem) windowSystem->setBorder(this, false);
        resize(outer.width(), twipsToPixels(kKeysOnlyHeight, tpp_.y));
        if (windowSystem) SetControlsRegion(*this, *windowSystem);
        fKeysOnly_ = true;
    } else {
        if (windowSystem) SetFullRegion(*this, *windowSystem);
        frame1_.setVisible(true);
        frame2_.setVisible(true);
        frame3_.setVisible(true);
        if (windowSystem) windowSystem->setBorder(this, true);
        resize(std::max(1, width() - frameExtra_.width()),
               std::max(1, twipsToPixels(kFullHeight, tpp_.y) - frameExtra_.height()));
        fKeysOnly_ = false;
    }
}

}  // namespace quorvane
