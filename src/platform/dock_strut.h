// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reserving a strip along a screen's edge for a window, so that the window
// manager keeps other windows (maximised ones included) out of it:
// _NET_WM_STRUT_PARTIAL and, for older window managers, _NET_WM_STRUT.
#include <array>
#include <memory>

class QWidget;

namespace quorvane {

class DockStrut {
public:
    // _NET_WM_STRUT_PARTIAL's twelve values in its order; the first four are
    // also _NET_WM_STRUT.
    using Values = std::array<long, 12>;
    virtual ~DockStrut() = default;
    virtual void reserve(QWidget* window, const Values& values) = 0;
    // Takes both properties off the window.
    virtual void release(QWidget* window) = 0;
};

// The X11 implementation; without an X display it does nothing.
std::unique_ptr<DockStrut> makeDockStrut();

}  // namespace quorvane
