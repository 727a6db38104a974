// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses a scanning switch by pressing it: "Set…" takes the whole keyboard
// (so even a key scanning holds arrives here), the next key pressed becomes
// the switch unless it may not be one, and Escape or "Cancel" keeps the old
// key. Hiding the window, or 20 seconds without a key, cancels too: the
// keyboard is never left taken.
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "preferences/preference_rows.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace quorvane {

class SwitchKeyCapture : public QWidget {
    Q_OBJECT
public:
    SwitchKeyCapture(SwitchKeyBinding binding, QWidget* parent);
    ~SwitchKeyCapture() override;

    bool isCapturing() const { return capturing_; }
    // How long "Set…" listens before it keeps the old key by itself.
    void setTimeout(std::chrono::milliseconds timeout);
    QPushButton* setButton() const { return setButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* keyLabel() const { return keyLabel_; }
    QLabel* messageLabel() const { return messageLabel_; }

public slots:
    void startCapture();
    void cancelCapture();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endCapture();
    void showKey();
    void showMessage(const QString& text);

    SwitchKeyBinding binding_;
    QLabel* keyLabel_;
    QPushButton* setButton_;
    QPushButton* cancelButton_;
    QLabel* messageLabel_;
    bool capturing_ = false;
    // While it listens, no other window gets a key: it must end even if
    // the user walks away to another window.
    QTimer timeout_;
};

}  // namespace quorvane
