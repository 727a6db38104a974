// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/commands_panel.h"

#include <QPushButton>

#include "platform/desktop.h"
#include "window/help_page_window.h"
#include "window/information_text.h"

namespace quorvane {

// Builds a framed panel of four buttons and splits their work in two. Information and Help are
// answered here, through the message callback and the desktop, while Minimize and Exit leave as
// signals for the owner to act on. The frame places the buttons in twips, so a new scale needs to
// be passed only to it.
CommandsPanel::CommandsPanel(QWidget* area, TwipsPerPixel tpp, Desktop* desktop,
                             std::function<void(const QString&)> showMessage, QString typingRoute)
    : QObject(area),
      desktop_(desktop),
      showMessage_(std::move(showMessage)),
      typingRoute_(std::move(typingRoute)),
      panel_(area, tpp, 960, 3000, 3495, 1095) {
    QWidget* panel = panel_.widget();
    auto button = [this, panel](const char* caption, float left, float top, float width, float height) {
        auto* pushButton = new QPushButton(QString::fromUtf8(caption), panel);
        // Without a focus policy a click on a button leaves the keyboard focus where it was.
        pushButton->setFocusPolicy(Qt::NoFocus);
        panel_.place(pushButton, left, top, width, height);
        return pushButton;
    };
    informationButton_ = button("&Information", 120, 240, 1575, 255);
    helpButton_ = button("&Help", 1800, 240, 1575, 255);
    minimizeButton_ = button("&Minimize", 120, 600, 1575, 375);
    exitButton_ = button("E&xit", 1800, 600, 1575, 375);

    connect(informationButton_, &QPushButton::clicked, this, [this] { onInformationClicked(); });
    connect(helpButton_, &QPushButton::clicked, this, [this] { onHelpClicked(); });
    connect(minimizeButton_, &QPushButton::clicked, this, &CommandsPanel::minimizeRequested);
    connect(exitButton_, &QPushButton::clicked, this, &CommandsPanel::exitRequested);
}

void CommandsPanel::onInformationClicked() {
    QString text = QString::fromStdString(informationText());
    // The text ends without a line break, so two CR LF pairs put one blank line before the route.
    if (!typingRoute_.isEmpty()) text += QStringLiteral("\r\n\r\nKeys go out through: ") + typingRoute_;
    showMessage_(text);
}

void CommandsPanel::onHelpClicked() {
    // The address is worked out at each click, so a page installed while the program runs is
    // found. Without a desktop the click does nothing.
    if (desktop_) desktop_->openUrl(helpPageAddress(*desktop_));
}

void CommandsPanel::setTwipsPerPixel(TwipsPerPixel tpp) { panel_.setTwipsPerPixel(tpp); }

}  // namespace quorvane
