// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves the X input focus between the keyboard window and the application the
// user types into. The keyboard normally never takes the focus; it does so
// only while the user types into one of its own text boxes, and must give it
// back before sending keys, or the keys would land in the keyboard itself.
#include <memory>

class QWidget;

namespace quorvane {

class Activation {
public:
    virtual ~Activation() = default;
    // Call when our window gets a real press on a text box: makes our
    // top-level take the X input focus (it normally refuses it) and remembers
    // which window was active before.
    virtual void takeFocus(QWidget* topLevel) = 0;
    // Hands activation back to the window that was active before ours, if
    // ours has it now; returns once the focus has moved or a short bounded
    // wait has passed.
    virtual void handBack(QWidget* topLevel) = 0;
    // True while the next handBack may move the focus: keys must not go out before it.
    virtual bool mayHandBack() const { return false; }
};

// Works on X11; elsewhere returns an object that does nothing.
std::unique_ptr<Activation> makeX11Activation();

}  // namespace quorvane
