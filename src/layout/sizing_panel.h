// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sizing panel: "Key to Size", the live Height and Width boxes, and "Set"
// with Show or Hide.
#include <QObject>
#include <functional>

#include "platform/placed_widget.h"
#include "widgets/panel_frame.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;

namespace quorvane {

class Activation;
struct LayoutElements;

class SizingPanel : public QObject {
    Q_OBJECT
public:
    // `showMessage` tells the user something in a message box; `takeFocus`
    // runs when a press lands in one of the panel's text boxes.
    SizingPanel(QWidget* area, TwipsPerPixel tpp, const LayoutElements& elements,
                std::function<void(const QString&)> showMessage, std::function<void()> takeFocus);

    // The list's entries, nothing chosen.
    void fillKeySelector();

    PlacedWidget& frame() { return panel_.frame(); }
    // A new scale re-derives the panel's pixels from its twips.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    QLineEdit* heightBox() const { return heightBox_; }
    QLineEdit* widthBox() const { return widthBox_; }
    QComboBox* keySelector() const { return keySelector_; }
    QRadioButton* showOption() const { return showOption_; }
    QRadioButton* hideOption() const { return hideOption_; }
    QPushButton* setButton() const { return setButton_; }

public slots:
    void onHeightChanged();
    void onWidthChanged();
    void onSetClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizeStep(QLineEdit* box, bool height);

    const LayoutElements& elements_;
    std::function<void(const QString&)> showMessage_;
    std::function<void()> takeFocus_;
    PanelFrame panel_;
    QLineEdit* heightBox_ = nullptr;
    QLineEdit* widthBox_ = nullptr;
    QComboBox* keySelector_ = nullptr;
    QRadioButton* showOption_ = nullptr;
    QRadioButton* hideOption_ = nullptr;
    QPushButton* setButton_ = nullptr;
};

}  // namespace quorvane
