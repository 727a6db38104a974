// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands panel: Information, Help, Minimize and Exit.
#include <QObject>
#include <functional>

#include "platform/placed_widget.h"
#include "widgets/panel_frame.h"

class QPushButton;
class QString;

namespace quorvane {

class Desktop;

class CommandsPanel : public QObject {
    Q_OBJECT
public:
    // `typingRoute`, when given, ends the Information box: which way keys go out.
    CommandsPanel(QWidget* area, TwipsPerPixel tpp, Desktop* desktop, std::function<void(const QString&)> showMessage,
                  QString typingRoute = {});

    PlacedWidget& frame() { return panel_.frame(); }
    // A new scale re-derives the panel's pixels from its twips.
    void setTwipsPerPixel(TwipsPerPixel tpp);
    QPushButton* informationButton() const { return informationButton_; }
    QPushButton* helpButton() const { return helpButton_; }
    QPushButton* minimizeButton() const { return minimizeButton_; }
    QPushButton* exitButton() const { return exitButton_; }

public slots:
    void onInformationClicked();
    void onHelpClicked();

signals:
    // Window-level commands: the window carries them out.
    void minimizeRequested();
    void exitRequested();

private:
    Desktop* desktop_;
    std::function<void(const QString&)> showMessage_;
    QString typingRoute_;
    PanelFrame panel_;
    QPushButton* informationButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* minimizeButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
};

}  // namespace quorvane
