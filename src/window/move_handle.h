// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets the user drag the window by a part of it, for a window that no
// window manager frames: under Wayland the keyboard places itself (so that
// the compositor never gives it the focus) and so has no title bar to drag.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace quorvane {

class MoveHandle final : public QObject {
    Q_OBJECT
public:
    // Drags on `area` where `isHandle` says so move `window`.
    MoveHandle(QWidget* window, QWidget* area, std::function<bool(QPoint)> isHandle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<bool(QPoint)> isHandle_;
    // Where in the window the pointer took hold; only during a drag.
    std::optional<QPoint> grip_;
};

}  // namespace quorvane
