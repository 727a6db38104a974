// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout panel: "Set Defaults", Locked or Moveable, and "Save Keys".
#include <QObject>

#include "platform/placed_widget.h"
#include "widgets/panel_frame.h"

class QPushButton;
class QRadioButton;

namespace quorvane {

class DragController;
class LayoutStore;

class LayoutPanel : public QObject {
    Q_OBJECT
public:
    LayoutPanel(QWidget* area, TwipsPerPixel tpp, LayoutStore& store, DragController& drags);

    PlacedWidget& frame() { return panel_.frame(); }
    // A new scale re-derives the panel's pixels from its twips.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    QPushButton* setDefaultsButton() const { return setDefaultsButton_; }
    QRadioButton* lockedOption() const { return lockedOption_; }
    QRadioButton* moveableOption() const { return moveableOption_; }
    QPushButton* saveKeysButton() const { return saveKeysButton_; }

public slots:
    void onSetDefaultsClicked();
    void onSaveKeysClicked();
    // Each applies its mode only while its option is the chosen one.
    void onLockedClicked();
    void onMoveableClicked();

private:
    LayoutStore& store_;
    DragController& drags_;
    PanelFrame panel_;
    QPushButton* setDefaultsButton_ = nullptr;
    QRadioButton* lockedOption_ = nullptr;
    QRadioButton* moveableOption_ = nullptr;
    QPushButton* saveKeysButton_ = nullptr;
};

}  // namespace quorvane
