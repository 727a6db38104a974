// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message box: modal, an OK button, no icon, the application's title.
// Behind an interface so that widget tests can see and answer messages.
#include <QString>
#include <memory>

class QWidget;

namespace quorvane {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void showMessage(const QString& text) = 0;
};

std::unique_ptr<MessageBoxes> makeQtMessageBoxes(QWidget* parent, QString applicationTitle);

}  // namespace quorvane
