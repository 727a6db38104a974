// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives a shown top-level window a new size while its top-left corner stays
// where it is, moved only as far as keeping it on its screen needs.
class QSize;
class QWidget;

namespace quorvane {

// `size` is the window's own size, without the window manager's frame.
void resizeOnScreen(QWidget* window, const QSize& size);

}  // namespace quorvane
