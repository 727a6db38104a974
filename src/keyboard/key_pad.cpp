// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_pad.h"

#include <algorithm>

#include "keyboard/key_button.h"
#include "keyboard/key_output.h"
#include "platform/activation.h"
#include "platform/key_sender.h"

namespace quorvane {

KeyPad::KeyPad(QWidget* area, TwipsPerPixel tpp, std::span<const KeyPlace> places, KeySender* sender,
               Activation* activation, QWidget* window)
    : QObject(area), sender_(sender), activation_(activation), window_(window) {
    for (const KeyInfo& key : everyKey()) {
        const auto place = std::ranges::find(places, key.index, &KeyPlace::index);
        if (place == places.end()) continue;
        auto* button = new KeyButton(key, area);
        buttons_[key.index] = button;
        controls_[key.index] = PlacedWidget(button, tpp, place->left, place->top, place->width, place->height);
        // Built draggable; the start steps lock the keys once the saved layout is in place.
        controls_[key.index].setDragMode(DragMode::Automatic);
        connect(button, &KeyButton::keyClicked, this, &KeyPad::onKeyClicked);
        connect(button, &KeyButton::pressClicked, this, &KeyPad::onPressClicked);
        connect(button, &KeyButton::pressDisturbed, this, &KeyPad::onPressDisturbed);
        connect(button, &KeyButton::keyPressed, this, &KeyPad::onKeyPressed);
        connect(button, &KeyButton::pressEnded, this, &KeyPad::onPressEnded);
    }
}

PlacedWidget* KeyPad::control(int index) { return button(index) ? &controls_[index] : nullptr; }

const PlacedWidget* KeyPad::control(int index) const { return button(index) ? &controls_[index] : nullptr; }

KeyButton* KeyPad::button(int index) const { return keyExists(index) ? buttons_[index] : nullptr; }

void KeyPad::showModifierMarks() {
    for (const KeyIndex index : kModifierKeys) buttons_[index]->setBold(modifiers_.isBold(index));
    buttons_[kCapsLockKey]->setBold(modifiers_.isBold(kCapsLockKey));
}

void KeyPad::onKeyClicked(KeyIndex index) {
    // It may change what a key held meanwhile would send (a modifier
    // chosen by scanning): that key's click is the window's to send.
    if (sender_) sender_->callOffEarlyClick();
    click(index, false);
}

void KeyPad::onPressClicked(KeyIndex index) { click(index, true); }

void KeyPad::click(KeyIndex index, bool completesPress) {
    modifiers_.track(index);
    showModifierMarks();
    send(buildOutput(modifiers_, index), completesPress);
}

std::string KeyPad::outputOfClick(KeyIndex index) const {
    ModifierState afterClick = modifiers_;
    afterClick.track(index);
    return buildOutput(afterClick, index);
}

void KeyPad::send(const std::string& output, bool completesPress) {
    if (output.empty()) return;
    if (activation_) activation_->handBack(window_);
    if (sender_) {
        if (completesPress) {
            sender_->sendClick(output);
        } else {
            sender_->sendKeys(output, true);
        }
    }
    emit keysSent(output);
}

void KeyPad::onKeyPressed(KeyIndex index, const ClickPress& press) {
    // Keys sent early would land in our own window while it holds the focus.
    if (!sender_ || (activation_ && activation_->mayHandBack())) return;
    // The click itself still updates the modifiers.
    const std::string output = outputOfClick(index);
    if (!output.empty()) sender_->expectClick(output, press);
}

void KeyPad::onPressEnded() {
    if (sender_) sender_->forgetExpectedClick();
}

void KeyPad::onPressDisturbed() {
    if (sender_) sender_->callOffEarlyClick();
}

bool KeyPad::sendRepeat(KeyIndex index) {
    if (sender_ && sender_->clickWentOutEarly()) return false;
    send(outputOfClick(index), false);
    return true;
}

void KeyPad::finishRepeat(KeyIndex index) {
    modifiers_.track(index);
    buildOutput(modifiers_, index);
    showModifierMarks();
}

void KeyPad::setTwipsPerPixel(TwipsPerPixel tpp) {
    for (int index = 0; index <= kHighestKeyIndex; ++index)
        if (PlacedWidget* key = control(index)) key->setTwipsPerPixel(tpp);
}

}  // namespace quorvane
