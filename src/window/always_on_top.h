// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Always on Top": keeps the keyboard window above the others while ticked.
#include <QObject>

#include "platform/placed_widget.h"

class QCheckBox;

namespace quorvane {

class WindowSystem;

// Only the stacking changes; the window keeps its place and size.
void keepOnTop(WindowSystem* windowSystem, QWidget* window, bool onTop);

class AlwaysOnTopBox : public QObject {
    Q_OBJECT
public:
    AlwaysOnTopBox(QWidget* area, TwipsPerPixel tpp, WindowSystem* windowSystem, QWidget* window);

    PlacedWidget& control() { return control_; }
    // A new scale re-derives the box's pixels from its twips.
    void setTwipsPerPixel(TwipsPerPixel tpp) { control_.setTwipsPerPixel(tpp); }
    QCheckBox* box() const { return box_; }
    bool isChecked() const;

public slots:
    void onClicked();

private:
    WindowSystem* windowSystem_;
    QWidget* window_;
    QCheckBox* box_ = nullptr;
    PlacedWidget control_;
};

}  // namespace quorvane
