// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/switch_key_capture.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/qt_text.h"
#include "platform/switch_keys.h"

namespace quorvane {
namespace {

// Runs a capture with two states: idle, or listening with the keyboard grabbed and timeout_
// running. startCapture begins listening; an accepted key ends it through endCapture, while
// Escape, Cancel, the timeout and hiding go through cancelCapture, which calls endCapture too.
// capturing_ guards both ways in and out, so each grab is paired with one release. The binding
// stores the key, and the label is read back from it.
constexpr std::chrono::seconds kListenFor{20};

}  // namespace

// binding_ is declared before the buttons and so initialized first: the button text must come from
// it, as the parameter has been moved from.
SwitchKeyCapture::SwitchKeyCapture(SwitchKeyBinding binding, QWidget* parent)
    : QWidget(parent),
      binding_(std::move(binding)),
      keyLabel_(new QLabel(this)),
      setButton_(new QPushButton(binding_.buttonText, this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)),
      messageLabel_(new QLabel(this)) {
    for (QPushButton* button : {setButton_, cancelButton_}) button->setAutoDefault(false);
    cancelButton_->setVisible(false);
    messageLabel_->setWordWrap(true);
    messageLabel_->setVisible(false);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(binding_.caption + QStringLiteral(":"), this), 0, 0);
    grid->addWidget(keyLabel_, 0, 1);
    grid->addWidget(setButton_, 0, 2);
    grid->addWidget(cancelButton_, 0, 3);
    grid->addWidget(messageLabel_, 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    connect(setButton_, &QPushButton::clicked, this, &SwitchKeyCapture::startCapture);
    connect(cancelButton_, &QPushButton::clicked, this, &SwitchKeyCapture::cancelCapture);
    timeout_.setSingleShot(true);
    timeout_.setInterval(kListenFor);
    connect(&timeout_, &QTimer::timeout, this, &SwitchKeyCapture::cancelCapture);
    showKey();
}

// Only the grab needs undoing here; the timer is a member and stops with the object.
SwitchKeyCapture::~SwitchKeyCapture() {
    if (capturing_) releaseKeyboard();
}

void SwitchKeyCapture::showKey() {
    const QString key = binding_.current ? binding_.current() : QString();
    keyLabel_->setText(key);
    keyLabel_->setAccessibleName(binding_.caption + QStringLiteral(": ") + key);
}

void SwitchKeyCapture::showMessage(const QString& text) {
    // Room for a message only while there is one.
    messageLabel_->setText(text);
    messageLabel_->setVisible(!text.isEmpty());
}

void SwitchKeyCapture::startCapture() {
    // A second click while listening neither grabs again nor restarts the timeout.
    if (capturing_) return;
    capturing_ = true;
    cancelButton_->setVisible(true);
    showMessage(QStringLiteral("Press the key for the %1; Escape or Cancel keeps %2.")
                    .arg(binding_.caption.toLower(), keyLabel_->text()));
    // Keys reach a keyboard grabber whichever widget has the focus.
    grabKeyboard();
    // Covers the whole capture, as a refused key does not restart it: with 20 seconds, a refusal
    // after 5 leaves 15.
    timeout_.start();
}

void SwitchKeyCapture::cancelCapture() {
    // Hiding calls this even when idle, and then no "Kept" message may appear.
    if (!capturing_) return;
    endCapture();
    showMessage(QStringLiteral("Kept %1.").arg(keyLabel_->text()));
}

void SwitchKeyCapture::setTimeout(std::chrono::milliseconds timeout) { timeout_.setInterval(timeout); }

void SwitchKeyCapture::endCapture() {
    capturing_ = false;
    timeout_.stop();
    releaseKeyboard();
    cancelButton_->setVisible(false);
}

void SwitchKeyCapture::keyPressEvent(QKeyEvent* event) {
    if (!capturing_) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before anything else, so that Escape does not travel on to the dialog and close it.
    event->accept();
    // Held down, the key repeats: the first press decided.
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Escape) {
        cancelCapture();
        return;
    }
    // The native key symbol, not Qt's key code, gives the X key name the binding stores.
    const QString name = toQString(keyNameOf(event->nativeVirtualKey()));
    const QString refusal = binding_.choose ? binding_.choose(name) : QString();
    if (!refusal.isEmpty()) {
        // Still listening: the next key may do.
        showMessage(refusal);
        return;
    }
    endCapture();
    // Must precede the message, which takes the new name from the label.
    showKey();
    showMessage(QStringLiteral("The %1 is now %2.").arg(binding_.caption.toLower(), keyLabel_->text()));
}

void SwitchKeyCapture::keyReleaseEvent(QKeyEvent* event) {
    if (capturing_)
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void SwitchKeyCapture::hideEvent(QHideEvent* event) {
    // Switching to another tab hides this page, so that ends a capture as well.
    cancelCapture();
    QWidget::hideEvent(event);
}

}  // namespace quorvane
