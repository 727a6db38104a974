#pragma once
// The layout panel: "Set Defaults", Locked or Moveable, and "Save Keys".
#include <QObject>
#include <vector>

#include "platform/forms.h"

class QPushButton;
class QRadioButton;

namespace quorvane {

class DragController;
class LayoutStore;

class LayoutPanel : public QObject {
    Q_OBJECT
public:
    LayoutPanel(QWidget* area, TwipsPerPixel tpp, LayoutStore& store, DragController& drags);

    FormControl& frame() { return frame_; }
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
    FormControl frame_;
    std::vector<FormControl> controls_;
    QPushButton* setDefaultsButton_ = nullptr;
    QRadioButton* lockedOption_ = nullptr;
    QRadioButton* moveableOption_ = nullptr;
    QPushButton* saveKeysButton_ = nullptr;
};

}  // namespace quorvane
